// The main window's layout pass for "X418" with the generated pictures at scale 1.0 and 1.5
// (goal: under 25 ms), and a language switch: loading the translation, installing it,
// retranslating and laying out (goal: under 60 ms). Offscreen, against the simulated mouse.
#include "mouse/device/device_table.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/program_entry.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/mouse/window_doubles.h"
#include "tests/support/temp_environment.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kProgramFolder = QStringLiteral(MURION_DIR);

// The main window on a simulated "X418", in a fresh user folder.
struct X418Window {
    X418Window() {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        installRootConfig(kProgramFolder);
        LoadMouseList();
        for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
            const MouseDeviceEntry& row = MouseDeviceTable.rows[i];
            if (row.PRODUCT_NAME != "X418")
                continue;
            simmouse::MouseLayout layout;
            layout.pcUsagePage = static_cast<uint16_t>(row.USAGEPAGE_0);
            layout.pcUsage = static_cast<uint16_t>(row.USAGE_0);
            layout.statusUsagePage = static_cast<uint16_t>(row.USAGEPAGE_1);
            layout.statusUsage = static_cast<uint16_t>(row.USAGE_1);
            mouse = simmouse::plugMouse(static_cast<uint16_t>(row.VID),
                                        static_cast<uint16_t>(row.PID), 0x0100, layout);
        }
        MousecfgServices services;
        services.programFolder = kProgramFolder;
        services.trayIcon = [] { return std::make_unique<FakeTrayIcon>(true); };
        services.deviceNotifier = [] { return std::make_unique<FakeHidNotifier>(); };
        window = std::make_unique<MousecfgWidget>(std::move(services), nullptr);
    }
    ~X418Window() {
        window.reset();
        simmouse::reset();
    }

    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    std::shared_ptr<simmouse::Device> mouse;
    std::unique_ptr<MousecfgWidget> window;
};

void BM_LayoutForScale(benchmark::State& state) {
    X418Window x418;
    if (!x418.mouse) {
        state.SkipWithError("no X418 row in the device table");
        return;
    }
    MousecfgWidget& w = *x418.window;
    const double factor = state.range(0) / 100.0;
    w.m_dScale = factor;
    SetScaleFactor(factor);
    for (auto _ : state)
        w.layoutForScale();
    state.SetLabel(QStringLiteral("X418 at %1").arg(factor).toStdString());
}
BENCHMARK(BM_LayoutForScale)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_LanguageSwitch(benchmark::State& state) {
    X418Window x418;
    MousecfgWidget& w = *x418.window;
    int language = 1;
    for (auto _ : state) {
        w.m_pLanguageActions[language]->trigger();
        language = language == 1 ? 2 : 1;
    }
    state.SetLabel("simplified and traditional Chinese in turn");
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
