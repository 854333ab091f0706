// The main dialog over the generated skin: its start from construction until it runs hidden
// with every picture rendered, the mask region made and every button placed (goal: under
// 200 ms), the skin steps alone, and RefreshKeyButtons with its 115 tooltips (goal: under
// 5 ms).
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/support/temp_environment.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <mutex>

namespace {

void PrepareProgramFolder() {
    const QString from = QStringLiteral(KLAVION_DIR "/");
    const QString to = QDir::homePath() + QStringLiteral("/klavion/");
    QDir().mkpath(to + QStringLiteral("Skins"));
    for (const QString& name : QDir(from + QStringLiteral("Skins")).entryList(QDir::Files))
        QFile::copy(from + QStringLiteral("Skins/") + name, to + QStringLiteral("Skins/") + name);
    QFile::copy(from + QStringLiteral("Lang0416.ini"), to + QStringLiteral("Lang0416.ini"));
    InitProgramPaths((to + QStringLiteral("klavion")).toStdU16String());
    g_exeName = u"klavion-main-skin-benchmark";
    UseTestEvents();
    SetAppProfileKey(kAppRegistryKey, kAppTitle);
    SetWideArgumentsForTesting({u"klavion"});
    SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
}

// A home of its own with the program folder, and no keyboard plugged; for the whole run.
struct Prepared {
    zarvex::test::TempEnvironment home;
    SimHidBus bus;
    Prepared() {
        PrepareProgramFolder();
        HidSetBackend(&bus);
    }
    ~Prepared() { HidSetBackend(nullptr); }
};

// Runs the dialog with step inside its loop, then ends it.
void RunDialog(const std::function<void(CKelvrinDlg&)>& step) {
    static Prepared prepared;
    QTimer::singleShot(0, [&] {
        step(*AppGlobals::pMainDlg.load());
        SendMessage(AppGlobals::hMainWnd.load(), WM_MAIN_KILL, MAIN_TAG_KILL, 0);
    });
    RunMainDialog();
}

void BM_MainDialogStartUntilHiddenAndReady(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        RunDialog([&](CKelvrinDlg& dlg) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (dlg.IsWindowVisible() || !dlg.KeyButton(0).IsWindowEnabled())
                state.SkipWithError("not hidden and placed");
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_MainDialogStartUntilHiddenAndReady)->UseManualTime()->Unit(benchmark::kMillisecond);

// The skin work of the start alone: background and mask region, the eleven pictures, every
// button and control placed.
void BM_MainSkinStepsAlone(benchmark::State& state) {
    RunDialog([&](CKelvrinDlg& dlg) {
        for (auto _ : state) {
            dlg.LoadSkin();
            dlg.LoadMainSkinPictures();
            dlg.PlaceKeyButtons();
            dlg.PlaceFrameButtons();
            dlg.PlaceControls();
        }
    });
}
BENCHMARK(BM_MainSkinStepsAlone)->Unit(benchmark::kMillisecond);

void BM_RefreshKeyButtons(benchmark::State& state) {
    RunDialog([&](CKelvrinDlg& dlg) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            for (int id = 1; id <= kMaxMacroCount; ++id) {
                MacroRecord m{};
                m.id = static_cast<uint16_t>(id);
                m.name[0] = u'M';
                g_profile.macros.push_back(m);
            }
            // Every kind with a text, the macros last in the list.
            const KeyAssignment kinds[] = {{ASSIGN_KEY, 0, 48, 0, 0},
                                           {ASSIGN_MACRO, 0, 100, 0, 0},
                                           {ASSIGN_MEDIA, 0, 5, 0, 0},
                                           {ASSIGN_FUNCTION, 0, 3, 0, 0}};
            KeyAssignment* layer = g_profile.image->records;
            for (int r = 0; r < kLayerRecordCount; ++r)
                layer[r] = kinds[r % 4];
        }
        AppGlobals::nDeviceProfile.store(0);
        for (auto _ : state)
            dlg.RefreshKeyButtons();
        if (!dlg.KeyButton(0).IsChecked())
            state.SkipWithError("the keys show no assignment");
    });
}
BENCHMARK(BM_RefreshKeyButtons)->Unit(benchmark::kMillisecond);

}  // namespace
