#pragma once
// The lighting editor's tests: the main dialog as the program runs it (offscreen, or on an X
// server), over a copy of the generated program folder (skins, lighting pictures, language
// file, user-mode template) under the test's own HOME, with the simulated keyboard plugged in,
// scripted message boxes and a scripted colour popup. Steps run inside the dialog's loop once
// the keyboard's attach has been handled.
#include "keyboard/app/editor_open_counts.h"
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/support/keyboard/scripted_color_popup.h"
#include "tests/support/keyboard/scripted_message_box_service.h"
#include "tests/support/pump_until.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <array>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline std::string ReadText(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestEvents();
        program = QDir::homePath() + QStringLiteral("/klavion/");
        const QString from = QStringLiteral(KLAVION_DIR "/");
        QDir().mkpath(program + QStringLiteral("Skins"));
        for (const QString& name : QDir(from + QStringLiteral("Skins")).entryList(QDir::Files))
            QFile::copy(from + QStringLiteral("Skins/") + name,
                        program + QStringLiteral("Skins/") + name);
        QFile::copy(from + QStringLiteral("Lang0416.ini"),
                    program + QStringLiteral("Lang0416.ini"));
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        InitProgramPaths((program + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-lighting-test";
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);
        previousBoxes = SetMessageBoxService(&boxes);
        AppGlobals::bKeyboardAttached.store(0);
        AppGlobals::bNoAutoOpen.store(0);
        AppGlobals::bSwitchMode.store(0);
        // The per-user folder with the three user-mode files seeded from the template.
        ASSERT_TRUE(BuildUserDataPaths());
        ASSERT_TRUE(EnsureProfileFolder());
        keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    }
    void TearDown() override {
        HidSetBackend(nullptr);
        RemoveLeftoverEvents();
        SetMessageBoxService(previousBoxes);
        EditorOpenCounts::keyEditor = EditorOpenCounts::macroEditor =
            EditorOpenCounts::compositeEditor = 0;
        AppGlobals::bSwitchMode.store(0);
    }

    sim::KeyboardFirmware& Firmware() { return keyboard->Firmware(); }
    uint64_t Mark() const { return keyboard->Firmware().ExchangeCount(); }
    std::vector<sim::ExchangeRecord> Since(uint64_t mark) const {
        return keyboard->Firmware().ExchangesSince(mark);
    }

    // The keyboard's effect list (the rest of its slots empty).
    void SetEffects(std::initializer_list<uint8_t> codes) {
        auto settings = Firmware().Settings();
        std::fill(settings.begin() + 12, settings.end(), 0);
        size_t slot = 12;
        for (uint8_t code : codes)
            settings[slot++] = code;
        Firmware().SetSettings(settings);
    }
    // A lighting record: effect, brightness, speed, direction, multicolour, red, green, blue;
    // report rate and colour choice.
    void SetRecord(int profile, std::array<uint8_t, 8> head, uint8_t reportRate = 0,
                   uint8_t colorChoice = 0) {
        Bytes record(42, 0);
        std::copy(head.begin(), head.end(), record.begin());
        record[15] = reportRate;
        record[17] = colorChoice;
        Firmware().SetLightingRecord(profile, record);
    }
    // "DengCheck" of lqtb.ini.
    static void SetPanelShown(bool shown) {
        ASSERT_TRUE(IniWriteString(g_userIniPath, u"KEYCOLOR", u"DengCheck", shown ? u"1" : u"0"));
    }
    static std::u16string PanelValue() {
        return IniReadString(g_userIniPath, u"KEYCOLOR", u"DengCheck", u"", 260);
    }
    static std::u16string ModeValue(int profile, const std::u16string& section,
                                    const std::u16string& key) {
        return IniReadString(UserModeFilePath(profile), section, key, u"", 260);
    }

    // Runs the main dialog with the keyboard plugged (in profile); step runs in its loop once
    // the attach was handled, then the program is killed.
    void Run(int profile, const std::function<void(CKelvrinDlg&)>& step) {
        Firmware().SetCurrentProfile(profile);
        // Plugged at the start: its attach opens the window.
        ASSERT_NE(keyboard->PlugInto(bus), nullptr);
        QTimer::singleShot(0, [this, step] {
            CKelvrinDlg* dlg = AppGlobals::pMainDlg.load();
            const HWND hwnd = AppGlobals::hMainWnd.load();
            // Handled once the window its attach opens is shown: a step that unplugs the
            // keyboard before then would have the open request find no keyboard.
            const bool ready = PumpUntil([hwnd] {
                return AppGlobals::bKeyboardAttached.load() != 0 && IsWindowVisible(hwnd);
            });
            EXPECT_TRUE(ready) << "the keyboard never attached";
            if (ready)
                step(*dlg);
            SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
        });
        RunMainDialog();
    }

    static void Click(CKelvrinDlg& dlg, UINT id) {
        CWnd* control = dlg.GetDlgItem(id);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
    }
    static void Notify(CKelvrinDlg& dlg, UINT id, UINT code) {
        CWnd* control = dlg.GetDlgItem(id);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, code),
                        reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
    }
    static bool Shown(CKelvrinDlg& dlg, UINT id) {
        CWnd* control = dlg.GetDlgItem(id);
        return control && (control->GetStyle() & WS_VISIBLE) != 0;
    }
    // The colour of the button's frame, at its left edge.
    static COLORREF FrameColour(CPngButton& button) {
        HBITMAP shown = button.CopyBackBuffer();
        const COLORREF c = GetBitmapPixel(shown, 1, 6);
        DeleteObject(shown);
        return c;
    }
    // Selects the effect's line as the user would, without its write handler (not part of the
    // editor yet): the selection and the state's effect.
    static void ChooseEffect(CKelvrinDlg& dlg, int code) {
        dlg.EffectCombo().SetCurSel(dlg.EffectTable().FindEffectComboIndex(code));
        dlg.Lighting().effect = code;
    }
    // Opens the panel with the switch (SelectProfile agrees without unapplied changes).
    static void OpenPanel(CKelvrinDlg& dlg) {
        if (!dlg.Lighting().panelShown)
            Click(dlg, IDC_PANEL_SWITCH);
        ASSERT_TRUE(dlg.Lighting().panelShown);
    }

    QString program;
    SimHidBus bus;
    std::shared_ptr<sim::SimKeyboard> keyboard;
    ScriptedMessageBoxService boxes;
    MessageBoxService* previousBoxes = nullptr;
    ScriptedColorPopup colours;
};
