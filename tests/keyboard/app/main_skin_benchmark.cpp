// The main dialog over the generated skin: its start from construction until it runs hidden
// with every picture rendered, the mask region made and every button placed (goal: under
// 200 ms), the skin steps alone, a show from the tray until the window is painted,
// RefreshKeyButtons with its 115 tooltips (goal: under 5 ms), and with the simulated keyboard
// attached a user mode of a ten-mode file loaded and uploaded, and every key recoloured with the
// base colour (goals: under 50 ms each); one lighting preview tick of each effect with its frame
// paints (goal: under 0.5 ms) and the preview's own step without a window (goal: under 50
// microseconds).
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/keyboard/app/attach_wait.h"
#include "tests/support/temp_environment.h"

#include <QCoreApplication>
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
Prepared& PreparedRun() {
    static Prepared prepared;
    return prepared;
}

void RunDialog(const std::function<void(CKelvrinDlg&)>& step) {
    PreparedRun();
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

// A show of the window hidden in the tray, until it is painted whole (rendered as its first
// paint on the screen renders it): what the hidden window gave up (back buffers, faces) made
// again.
void BM_MainDialogShowFromTray(benchmark::State& state) {
    RunDialog([&](CKelvrinDlg& dlg) {
        QWidget* widget = FindWindowRecord(dlg.GetSafeHwnd())->widget;
        for (auto _ : state) {
            dlg.ShowWindow(SW_HIDE);
            const auto start = std::chrono::steady_clock::now();
            dlg.ShowWindow(SW_SHOW);
            benchmark::DoNotOptimize(widget->grab());
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (!dlg.IsWindowVisible())
            state.SkipWithError("not shown");
        dlg.ShowWindow(SW_HIDE);
    });
}
BENCHMARK(BM_MainDialogShowFromTray)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// Runs the dialog with the simulated keyboard plugged in, step once its attach was handled.
void RunAttached(benchmark::State& state, const std::function<void(CKelvrinDlg&)>& step) {
    Prepared& prepared = PreparedRun();
    auto keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    // As at a start by hand: the attach opens the window.
    AppGlobals::bNoAutoOpen.store(0);
    keyboard->PlugInto(prepared.bus);
    RunDialog([&](CKelvrinDlg& dlg) {
        // The attach is handled once the window it opens is shown; unplugged before then, the
        // open request would find no keyboard and wait on its message box.
        const HWND hwnd = AppGlobals::hMainWnd.load();
        const char* missing = WaitAttachedAndShown(hwnd);
        // The user modes read again, so each run starts from the keyboard's, whenever its
        // attach was handled.
        if (!missing)
            dlg.ReloadUserModes();
        if (missing || !dlg.SupportsUserModes()) {
            state.SkipWithError(missing ? missing : "the keyboard announced no user modes");
            keyboard->Unplug();
            return;
        }
        step(dlg);
        keyboard->Unplug();
    });
    AppGlobals::bKeyboardAttached.store(0);
}

void BM_LoadUserModeAndUpload(benchmark::State& state) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        for (auto _ : state)
            dlg.LoadUserModeAndUpload();
    });
}
BENCHMARK(BM_LoadUserModeAndUpload)->Unit(benchmark::kMillisecond);

void BM_ColorMarkedKeysEveryKeyMarked(benchmark::State& state) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        const int p = dlg.LightingProfile();
        for (int i = 0; i < kKeyListCount; ++i)
            dlg.KeyButton(i).m_keyMarks[p] = 1;
        for (int n = 0; n < kGKeyCount; ++n)
            dlg.GKeyButton(n).m_keyMarks[p] = 1;
        dlg.FrameButton(IDC_FN_KEY).m_keyMarks[p] = 1;
        int n = 0;
        for (auto _ : state)
            dlg.ColorMarkedKeys(RGB(n++ % 256, 10, 20));
    });
}
BENCHMARK(BM_ColorMarkedKeysEveryKeyMarked)->Unit(benchmark::kMillisecond);

// The effects the preview animates or clears, one benchmark row each.
void PreviewEffects(benchmark::internal::Benchmark* b) {
    for (int effect : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 18})
        for (int multicolor : {0, 1})
            b->Args({effect, multicolor});
}

void BM_PreviewTickWithFramePaints(benchmark::State& state) {
    RunDialog([&](CKelvrinDlg& dlg) {
        LightingUiState& lighting = dlg.Lighting();
        lighting.effect = static_cast<int>(state.range(0));
        lighting.multicolor = state.range(1) != 0;
        lighting.direction = 255;
        lighting.effectColor = RGB(200, 120, 40);
        dlg.Preview().PreviewReset();
        for (auto _ : state)
            dlg.PreviewStep();
        lighting.effect = 0;
    });
}
// Fixed iterations: each call of the function starts a dialog, and finding an iteration count
// for the minimum time took three or four calls per row.
BENCHMARK(BM_PreviewTickWithFramePaints)
    ->Apply(PreviewEffects)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

struct DiscardingSink : PreviewKeySink {
    void PaintKey(UINT, COLORREF colour) override { benchmark::DoNotOptimize(colour); }
    void ClearKeys() override {}
};

void BM_PreviewModelStep(benchmark::State& state) {
    LightingPreview preview;
    preview.PreviewReset();
    PreviewSettings settings;
    settings.effect = static_cast<int>(state.range(0));
    settings.multicolor = state.range(1) != 0;
    settings.direction = 255;
    settings.colour = RGB(200, 120, 40);
    DiscardingSink sink;
    for (auto _ : state)
        preview.Step(settings, sink);
}
BENCHMARK(BM_PreviewModelStep)->Apply(PreviewEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
