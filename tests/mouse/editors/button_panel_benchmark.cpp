// The button panel's retranslation (menus rebuilt, 53 entry texts, 42 captions, the key windows;
// goal: under 10 ms) and a selection that loads a key window (the fire-key window of a fire-key
// button, then a sniper button; goal: under 2 ms). Offscreen, with the generated pictures.
#include "mouse/device/config_ini.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "tests/support/temp_environment.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

struct PanelSetup {
    PanelSetup() {
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
        QDir::setCurrent(QStringLiteral(MURION_DIR));
        saveCurrentProductName(QStringLiteral("KADRIX"));
        for (ButtonInfo& button : profile.BUTTON_INFO)
            button.Fun = 5;
        profile.BUTTON_INFO[0].Fun = 1;
        profile.BUTTON_INFO[3].Fun = 12;
        profile.BUTTON_INFO[3].Res1 = 130;
        profile.BUTTON_INFO[4].Fun = 55;
        profile.BUTTON_INFO[4].Res1 = 3;
        profile.BUTTON_INFO[40].Fun = 52;
        profile.BUTTON_INFO[41].Fun = 53;
    }
    zarvex::test::TempEnvironment environment;
    MouseProfile profile;
};

void BM_PanelRetranslate(benchmark::State& state) {
    PanelSetup setup;
    VelBtnWindow panel(&setup.profile, nullptr, 1.0);
    panel.show();
    for (auto _ : state)
        panel.retranslateUi();
    state.SetLabel("53 entries, 42 captions");
}
BENCHMARK(BM_PanelRetranslate)->Unit(benchmark::kMillisecond);

void BM_SelectButtonWithKeyWindow(benchmark::State& state) {
    PanelSetup setup;
    VelBtnWindow panel(&setup.profile, nullptr, 1.0);
    panel.show();
    for (auto _ : state) {
        panel.selectButton(3, 0);
        panel.selectButton(4, 0);
    }
    state.SetLabel("two selections (fire key, sniper)");
}
BENCHMARK(BM_SelectButtonWithKeyWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
