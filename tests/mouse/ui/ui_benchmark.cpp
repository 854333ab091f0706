// The mouse program's window work against the simulated mouse: switching the main window's tabs
// (goal: each under 16 ms, one frame, repaint included), loading the DPI page, and Apply's
// save-and-send inside the progress dialog against the same work alone.
//
// Apply's goal: start to close of the progress dialog at most 40 ms above saveAllSettings plus
// ApplyProfilesToDevice alone, 20 ms of it the dialog's two waits. Both runs sleep only the
// pauses that come after the batch's end mark (the dialog's waits among them), so the senders'
// long pauses inside the batch, equal in both, do not drown the difference; above_alone_ms is
// the figure to hold against the goal.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/send_everything.h"
#include "mouse/ui/run_apply_all.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/widgets/program_folder.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/mouse/ui/x418_window.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/temp_environment.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps the pauses that come while the mouse is outside a batch; skips the others.
class PostBatchPauser : public Pauser {
public:
    explicit PostBatchPauser(std::shared_ptr<simmouse::Device> mouse) : mouse_(std::move(mouse)) {}
    void pause(int milliseconds) override {
        if (mouse_->inBatch())
            return;
        slept += milliseconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    long long slept = 0;

private:
    std::shared_ptr<simmouse::Device> mouse_;
};

// The product's defaults on a freshly plugged mouse, with the program folder for pictures.
struct ApplyBench {
    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    std::shared_ptr<simmouse::Device> mouse;
    std::unique_ptr<PostBatchPauser> pauser;
    Pauser* previous = nullptr;

    explicit ApplyBench(const char* product) {
        simmouse::reset();
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
        QDir::setCurrent(QStringLiteral(MURION_DIR));
        saveCurrentProductName(QString::fromLatin1(product));
        setDefaultSettings(&LiveSettings);
        mouse = simmouse::plugMouse(0x5A58, 0x1234, 0x0100);
        FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
        pauser = std::make_unique<PostBatchPauser>(mouse);
        previous = setProtocolPauser(pauser.get());
    }
    // `batches`: the batches each iteration sends.
    void finish(benchmark::State& state, int batches) {
        setProtocolPauser(previous);
        hid_close(FeatureDeviceHandle);
        FeatureDeviceHandle = nullptr;
        if (!simmouse::violations().empty())
            state.SkipWithError(simmouse::describeViolations().c_str());
        else if (mouse->batchEnds() != batches * static_cast<int>(state.iterations()))
            state.SkipWithError("a batch did not reach the mouse");
        simmouse::reset();
        LiveSettings = MouseSettings{};
        state.counters["slept_ms"] =
            static_cast<double>(pauser->slept) / static_cast<double>(state.iterations());
    }
};

// Each iteration runs the work alone, then Apply inside the dialog, on the same settings; the
// iteration's time is Apply's, alone_ms the work alone's, above_alone_ms the mean difference.
void BM_RunApplyAll(benchmark::State& state) {
    ApplyBench bench("X427-RGB");
    double aloneMs = 0, applyMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        saveAllSettings(LiveSettings);
        ApplyProfilesToDevice(LiveSettings);
        const Clock::time_point middle = Clock::now();
        runApplyAll();
        const Clock::time_point end = Clock::now();
        aloneMs += std::chrono::duration<double, std::milli>(middle - start).count();
        const double ms = std::chrono::duration<double, std::milli>(end - middle).count();
        applyMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double iterations = static_cast<double>(state.iterations());
    bench.finish(state, 2);
    state.counters["alone_ms"] = aloneMs / iterations;
    state.counters["above_alone_ms"] = (applyMs - aloneMs) / iterations;
}
BENCHMARK(BM_RunApplyAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_LoadProfileData(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    saveCurrentProductName(QStringLiteral("6442 3395"));
    MouseProfile profiles[2];
    setModelDefaultProfile(&profiles[0], 0);
    setModelDefaultProfile(&profiles[1], 1);
    profiles[1].DPI_INFO[2].link = 1;
    VelDPIWindow page(&profiles[0], nullptr);
    const int sensor = sensorOfModel();
    int i = 0;
    for (auto _ : state)
        page.loadProfileData(&profiles[i++ % 2], sensor);
}
BENCHMARK(BM_LoadProfileData)->Unit(benchmark::kMicrosecond);

}  // namespace

// Switching to the tab from the one before it in the list, and painting the result.
void BM_SwitchTab(benchmark::State& state) {
    X418Window x418(true);
    if (!x418.mouse) {
        state.SkipWithError("no X418 row in the device table");
        return;
    }
    MousecfgWidget& w = *x418.window;
    const int tab = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.switchTab((tab + 3) % 4);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w.switchTab(tab);
        QCoreApplication::processEvents();
    }
    static const char* const kNames[] = {"LIGHTING", "CUSTOMIZE", "DPI", "MACRO"};
    state.SetLabel(kNames[tab]);
}
BENCHMARK(BM_SwitchTab)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

namespace {

// The pages' debug lines and Qt's notes on the offscreen platform would bury the figures.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
const QtMessageHandler kQtDefaultHandler = qInstallMessageHandler(quiet);

}  // namespace
