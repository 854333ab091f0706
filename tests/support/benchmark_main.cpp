// Google Benchmark main for the suite's benchmarks that need a Qt application object: a
// QApplication on the offscreen platform for widget benchmarks, else a QCoreApplication, in the
// environment the measured program gives itself. It fails (exit 1) when a benchmark ended with an
// error, such as a wait that gave up: the reporter has printed the error, and the run measured
// nothing.
#include "tests/support/program_environment.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef ZARVEX_BENCHMARK_GUI
#include <QApplication>
using BenchmarkApplication = QApplication;
#else
#include <QCoreApplication>
using BenchmarkApplication = QCoreApplication;
#endif

namespace {

// The reporter that the flags choose, told apart from it only by counting the runs in error.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    ErrorCountingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            errors_ += run.error_occurred ? 1 : 0;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    int errors() const { return errors_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    int errors_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    zarvex::test::PrepareProgramEnvironment();
    BenchmarkApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors() == 0 ? 0 : 1;
}
