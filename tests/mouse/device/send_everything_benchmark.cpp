// The send-everything batch against the simulated mouse with real, sleeping pauses. The batch's
// own time is the protocol's pause sum (pause_ms); what it takes beyond that is overhead_ms, also
// as a share of the sum (overhead_pct; goal: at most 3 %). Beside it, how long Stop and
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

#include <QDir>
#include <QSettings>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps each pause as the production pauser does (or, with `sleep` false, skips it), and keeps
// them.
class RecordingSleepPauser : public Pauser {
public:
    explicit RecordingSleepPauser(bool sleep) : sleep_(sleep) {}
    void pause(int milliseconds) override {
        pauses.push_back(milliseconds);
        if (sleep_)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::vector<int> pauses;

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

enum class Run {
    Batch,        // the batch with its pauses slept
    WorkAlone,    // the batch with its pauses skipped: the program's own work
    PausesAlone,  // the batch's pauses slept one after the other, nothing else: the system's part
};

void BM_ApplyProfilesToDevice(benchmark::State& state, const char* product, int macros, Run run) {
    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    simmouse::reset();
    const MouseSettings settings = settingsWithMacros(QString::fromLatin1(product), macros);
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
    RecordingSleepPauser pauser(run == Run::Batch);
    Pauser* previous = setProtocolPauser(&pauser);
    std::vector<int> batchPauses;
    if (run == Run::PausesAlone) {
        LiveSettings = settings;
        ApplyProfilesToDevice(LiveSettings);
        batchPauses = pauser.pauses;
    }
    double wallMs = 0;
    long long pauseSum = 0;
    size_t reports = 0;
    for (auto _ : state) {
        pauser.pauses.clear();
        mouse->clearLog();
        const Clock::time_point start = Clock::now();
        if (run == Run::PausesAlone) {
            for (int ms : batchPauses)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            LiveSettings = settings;
            ApplyProfilesToDevice(LiveSettings);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        wallMs += ms;
        const std::vector<int>& pauses = run == Run::PausesAlone ? batchPauses : pauser.pauses;
        pauseSum += std::accumulate(pauses.begin(), pauses.end(), 0LL);
        reports = mouse->acceptedFeatureReports().size();
    }
    setProtocolPauser(previous);
    hid_close(FeatureDeviceHandle);
    FeatureDeviceHandle = nullptr;
    if (!simmouse::violations().empty())
        state.SkipWithError(simmouse::describeViolations().c_str());
    simmouse::reset();
    MacroSlotMap.clear();

    const double iterations = static_cast<double>(state.iterations());
    const double pauseMs = static_cast<double>(pauseSum) / iterations;
    state.counters["pause_ms"] = pauseMs;
    if (run != Run::PausesAlone)
        state.counters["reports"] = static_cast<double>(reports);
    if (run == Run::WorkAlone) {
        state.counters["work_pct"] = 100.0 * wallMs / iterations / pauseMs;
    } else {
        const double overheadMs = wallMs / iterations - pauseMs;
        state.counters["overhead_ms"] = overheadMs;
        state.counters["overhead_pct"] = 100.0 * overheadMs / pauseMs;
    }
}
// Batch: overhead_pct is the goal's figure. PausesAlone shows how much of it the system's late
// wake-ups after the sleeps make by themselves (it grows with the machine's load); WorkAlone the
// program's own share (Time, work_pct of the pause sum). The batch rows sleep their pauses for
// real (about 1 s and 2.7 s a batch): two batches each keep the run short.
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, X427_RGB_defaults, "X427-RGB", 0, Run::Batch)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, X427_RGB_pauses_alone, "X427-RGB", 0, Run::PausesAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, X427_RGB_work_alone, "X427-RGB", 0, Run::WorkAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, KADRIX_20_macros, "KADRIX", 20, Run::Batch)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, KADRIX_20_macros_pauses_alone, "KADRIX", 20,
                  Run::PausesAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ApplyProfilesToDevice, KADRIX_20_macros_work_alone, "KADRIX", 20,
                  Run::WorkAlone)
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
