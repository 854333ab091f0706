// Google Benchmark main for the suite's benchmarks that need a Qt application object: a
// QApplication on the offscreen platform for widget benchmarks, else a QCoreApplication, in the
// environment the measured program gives itself.
#include "tests/support/program_environment.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#ifdef ZARVEX_BENCHMARK_GUI
#include <QApplication>
using BenchmarkApplication = QApplication;
#else
#include <QCoreApplication>
using BenchmarkApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    zarvex::test::PrepareProgramEnvironment();
    BenchmarkApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
