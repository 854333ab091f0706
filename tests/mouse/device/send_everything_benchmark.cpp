// The send-everything batch against the simulated mouse with real, sleeping pauses. The batch's
// own time is the protocol's pause sum (pause_ms); what the program adds above it is overhead_ms,
// also as a share of the sum (overhead_pct; goal: at most 3 %). Beside it, how long Stop and
// wait take for a status reader that has just begun a read on a silent mouse (the worst case;
// goal: at most 250 ms).
#include "mouse/device/button_functions.h"
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/macro_slots.h"
#include "mouse/device/pauser.h"
#include "mouse/device/send_everything.h"
#include "mouse/device/settings_paths.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/temp_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps each pause as the production pauser does (or, with `sleep` false, skips it), and adds
// them up.
class SummingPauser : public Pauser {
public:
    explicit SummingPauser(bool sleep) : sleep_(sleep) {}
    void pause(int milliseconds) override {
        sum += milliseconds;
        if (sleep_)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    long long sum = 0;

private:
    bool sleep_;
};

void writeMacroFile(const QString& name, int events) {
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    QSettings file(macroFilePath(name), QSettings::IniFormat);
    file.setValue(QStringLiteral("Setting/Count"), events);
    for (int i = 0; i < events; ++i) {
        file.setValue(QStringLiteral("Setting/Map_%1").arg(i), i % 2 ? 0x04 : 0x84);
        file.setValue(QStringLiteral("Setting/DataL_%1").arg(i), 4 + i % 20);
        file.setValue(QStringLiteral("Setting/DataH_%1").arg(i), 0);
    }
    file.sync();
}

// The product's defaults, with `macros` distinct macros of 40 events on the buttons of profile 0
// and then profile 1.
MouseSettings settingsWithMacros(const QString& product, int macros) {
    saveCurrentProductName(product);
    MouseSettings s;
    setDefaultSettings(&s);
    const int records[] = {3,  4,  5,  20, 21, 22, 23, 24, 25, 26, 27,
                           28, 29, 30, 31, 32, 33, 34, 35, 40, 41};
    for (int m = 0; m < macros; ++m) {
        const int perProfile = static_cast<int>(std::size(records)) - 2;
        ButtonInfo& b = s.profiles[m / perProfile].BUTTON_INFO[records[m % perProfile]];
        b.Fun = kFunctionMacro;
        b.LoopNumber = 1;
        b.macroname = QStringLiteral("Macro%1").arg(m, 2, 10, QLatin1Char('0'));
        writeMacroFile(b.macroname, 40);
    }
    return s;
}

void BM_ApplyProfilesToDevice(benchmark::State& state, const char* product, int macros,
                              bool sleep) {
    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    simmouse::reset();
    const MouseSettings settings = settingsWithMacros(QString::fromLatin1(product), macros);
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
    SummingPauser pauser(sleep);
    Pauser* previous = setProtocolPauser(&pauser);
    double wallMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        LiveSettings = settings;
        ApplyProfilesToDevice(LiveSettings);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        wallMs += ms;
    }
    setProtocolPauser(previous);
    const size_t reports = mouse->acceptedFeatureReports().size();
    hid_close(FeatureDeviceHandle);
    FeatureDeviceHandle = nullptr;
    if (!simmouse::violations().empty())
        state.SkipWithError(simmouse::describeViolations().c_str());
    simmouse::reset();
    MacroSlotMap.clear();

    const double iterations = static_cast<double>(state.iterations());
    const double pauseMs = static_cast<double>(pauser.sum) / iterations;
    state.counters["reports"] = static_cast<double>(reports) / iterations;
    state.counters["pause_ms"] = pauseMs;
    if (sleep) {
        const double overheadMs = wallMs / iterations - pauseMs;
        state.counters["overhead_ms"] = overheadMs;
        state.counters["overhead_pct"] = 100.0 * overheadMs / pauseMs;
    } else {
        state.counters["work_pct"] = 100.0 * wallMs / iterations / pauseMs;
    }
}
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, X427_RGB_defaults, "X427-RGB", 0, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, KADRIX_20_macros, "KADRIX", 20, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
// The program's own work alone, without the pauses (Time, and work_pct of the pause sum): the
// part of the overhead that is not the operating system waking the thread late after a pause.
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, X427_RGB_work_alone, "X427-RGB", 0, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, KADRIX_20_macros_work_alone, "KADRIX", 20, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_StatusReaderStop(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    simmouse::reset();
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    StatusDeviceHandle = hid_open_path(mouse->path(2).c_str());
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VelHidReadThread2 reader;
        const int reads = simmouse::counters().readCalls;
        reader.start();
        while (simmouse::counters().readCalls == reads)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        reader.Stop();
        reader.wait();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    hid_close(StatusDeviceHandle);
    StatusDeviceHandle = nullptr;
    if (!simmouse::violations().empty())
        state.SkipWithError(simmouse::describeViolations().c_str());
    simmouse::reset();
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_StatusReaderStop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
