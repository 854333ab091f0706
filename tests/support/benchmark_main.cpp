// Google Benchmark main for the suite's benchmarks that need a Qt application object: a
// QApplication on the offscreen platform for widget benchmarks, else a QCoreApplication.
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
    BenchmarkApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
