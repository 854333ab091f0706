// The key editor's key capture and macro recording inside the main dialog (offscreen), over the
// simulated keyboard: key strokes through the input filter or straight into the hook chains,
// with a set clock.
#include "keyboard/app/key_table.h"
#include "keyboard/app/record_delay_setting.h"
#include "keyboard/device/key_names.h"
#include "keyboard/platform/window/keyboard_hooks.h"
#include "keyboard/program/language_texts.h"
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/support/keyboard/injected_keys.h"
#include "tests/support/keyboard/manual_tick_clock.h"
#include "tests/support/keyboard/recording_desktop_opener.h"

namespace {

// X key codes (evdev code + 8).
constexpr unsigned kXA = 38, kXB = 56, kXF1 = 67, kXPrintScreen = 107, kXMute = 121;
constexpr unsigned kXLeftWin = 133, kXRightWin = 134, kXMenu = 135;

constexpr char kCaptureTexts[] =
    "MACRO_ACTION_RECORD=Record now\n"
    "MACRO_ACTION_STOP_RECORD=Stop recording\n"
    "MACRO_ACTION_RECORD_DELAY=Record delay\n";

class CompositeCaptureTest : public CompositeEditorTest {
protected:
    void SetUp() override {
        CompositeEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteLanguage((std::string(kEditorTexts) + kCaptureTexts).c_str());
    }

    static std::u16string NameOf(KeyCode code) {
        char16_t name[260];
        GetKeyDisplayName(code, name, std::size(name));
        return name;
    }
    // A drawn key position whose key is not code.
    static int PositionNotOf(KeyCode code) {
        int p = 10;
        while (g_keyButtons[p].code == code)
            ++p;
        return p;
    }
    // A key stroke through the input filter to the page's key edit or event list.
    static void Press(Kelvrin_DlgComposite& e, unsigned xKey, bool down, bool repeat = false) {
        const UINT to = e.Page() == ASSIGN_MACRO ? IDC_MACRO_EVENTS : IDC_KEY_EDIT;
        SendXKey(WidgetOf(e.GetDlgItem(to)->GetSafeHwnd()), xKey, down, repeat);
    }
    // Key code, action and delay of each row.
    static std::vector<MacroKeyEvent> Rows(Kelvrin_DlgComposite& e) {
        std::vector<MacroKeyEvent> rows;
        CReportCtrl& list = e.EventList();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const auto* event = reinterpret_cast<const MacroKeyEvent*>(list.GetRowData(r));
            rows.push_back(event ? *event : MacroKeyEvent{});
        }
        return rows;
    }
    static void ExpectRows(Kelvrin_DlgComposite& e, const std::vector<MacroKeyEvent>& expected) {
        const std::vector<MacroKeyEvent> rows = Rows(e);
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].keyCode, expected[i].keyCode) << i;
            EXPECT_EQ(rows[i].action, expected[i].action) << i;
            EXPECT_EQ(rows[i].delay, expected[i].delay) << i;
            EXPECT_EQ(e.EventList().GetItemText(static_cast<int>(i), 2),
                      Utf8ToUtf16(std::to_string(expected[i].delay)))
                << i;
        }
    }
    static void SetDelayChoice(const char16_t* value) {
        AppProfileWriteString(kAppProfileSection, u"Record delay", value);
    }
};

TEST_F(CompositeCaptureTest, TheSingleKeyPageTakesKeysAndSwallowsThemButNotMediaKeys) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        const int p = PositionNotOf(30);
        ASSERT_TRUE(WithEditor(main, KeyId(p), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 1);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 1);
            CWnd& edit = *e.GetDlgItem(IDC_KEY_EDIT);
            EXPECT_TRUE(InjectHookRecord(kXA, true));
            EXPECT_EQ(e.CapturedKey(), 30);
            EXPECT_EQ(e.Page(), ASSIGN_KEY);
            EXPECT_EQ(edit.GetWindowText(), NameOf(30));
            EXPECT_TRUE(e.IsDirty());
            // Autorepeats and releases are swallowed and not taken.
            EXPECT_TRUE(InjectHookRecord(kXB, true, true));
            EXPECT_TRUE(InjectHookRecord(kXB, false));
            EXPECT_EQ(e.CapturedKey(), 30);
            // Mute goes on, untaken.
            EXPECT_FALSE(InjectHookRecord(kXMute, true));
            EXPECT_FALSE(InjectHookRecord(kXMute, false));
            EXPECT_EQ(e.CapturedKey(), 30);
            // Print Screen is taken from its release.
            EXPECT_TRUE(InjectHookRecord(kXPrintScreen, false));
            EXPECT_EQ(e.CapturedKey(), 311);
            const std::pair<unsigned, KeyCode> lowLevel[] = {
                {kXLeftWin, 347}, {kXRightWin, 348}, {kXMenu, 349}};
            for (const auto& [x, code] : lowLevel) {
                EXPECT_TRUE(InjectHookRecord(x, true)) << code;
                EXPECT_EQ(e.CapturedKey(), code);
                EXPECT_EQ(edit.GetWindowText(), NameOf(code));
            }
            // A key through the filter never reaches the edit.
            Press(e, kXB, true);
            Press(e, kXB, false);
            EXPECT_EQ(e.CapturedKey(), KeyCode{48});
            EXPECT_EQ(edit.GetWindowText(), NameOf(48));

            // Another page removes the hooks; the single-key page puts them back once.
            Click(e, IDC_PAGE_MEDIA);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 0);
            EXPECT_FALSE(InjectHookRecord(kXA, true));
            Click(e, IDC_PAGE_SINGLE_KEY);
            Click(e, IDC_PAGE_SINGLE_KEY);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 1);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 1);
            EXPECT_TRUE(InjectHookRecord(kXA, true));
            Click(e, IDC_COMPOSITE_APPLY);
            EXPECT_EQ(RecordOf(0, KeyRow(p)).kind, ASSIGN_KEY);
            EXPECT_EQ(RecordOf(0, KeyRow(p)).value, 30u);
        }));
        EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0) << "closing removes them";
        EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 0);
    });
}

TEST_F(CompositeCaptureTest, WithMouChosenOnlyTheWindowsKeysAreTakenAndApplyKeepsTheMouse) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetRecord(0, KeyRow(12), KeyAssignment{ASSIGN_KEY, 0, 371, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            ASSERT_EQ(Check(e, IDC_MOU_CHOICE).GetCheck(), int{BST_CHECKED});
            EXPECT_TRUE(InjectHookRecord(kXA, true));
            EXPECT_TRUE(InjectHookRecord(kXA, false));
            EXPECT_NE(e.CapturedKey(), 30);
            EXPECT_FALSE(e.IsDirty());
            EXPECT_TRUE(InjectHookRecord(kXLeftWin, true));
            EXPECT_EQ(e.CapturedKey(), 347);
            EXPECT_EQ(e.Page(), ASSIGN_KEY);
            EXPECT_EQ(e.GetDlgItem(IDC_KEY_EDIT)->GetWindowText(), NameOf(347));
            EXPECT_EQ(Check(e, IDC_MOU_CHOICE).GetCheck(), int{BST_CHECKED});
            Combo(e, IDC_MOUSE_LIST).SetCurSel(1);
            Click(e, IDC_COMPOSITE_APPLY);
        }));
        EXPECT_EQ(RecordOf(0, KeyRow(12)).kind, ASSIGN_KEY);
        EXPECT_EQ(RecordOf(0, KeyRow(12)).value, 370u) << "the mouse choice";
    });
}

TEST_F(CompositeCaptureTest, RecordingMeasuresDelaysDropsRepeatsAndMakesUpPrintScreensDown) {
    SetDelayChoice(u"1");
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(4, u"empty")});
        SetRecord(0, KeyRow(7), KeyAssignment{ASSIGN_MACRO, 1, 4, 0, 0});
        RecordingDesktopOpener opener;
        ASSERT_TRUE(WithEditor(main, KeyId(7), [&](Kelvrin_DlgComposite& e) {
            ASSERT_EQ(e.RecordDelayChoice(), 1);
            EXPECT_EQ(Check(e, IDC_RECORD_DELAY).GetCheck(), int{BST_CHECKED});
            ManualTickClock clock(5000);
            CPngButton& record = *e.ImageButton(IDC_MACRO_RECORD);
            Click(e, IDC_MACRO_RECORD);
            ASSERT_TRUE(e.IsRecording());
            EXPECT_EQ(record.GetWindowText(), u"Stop recording");
            EXPECT_TRUE(record.IsChecked());
            for (UINT id : {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_LIST})
                EXPECT_FALSE(e.GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 1);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 1);

            // A held key: one down, its repeats dropped, one up.
            clock.Advance(120);
            Press(e, kXA, true);
            ExpectRows(e, {{0, 30, 0}});
            EXPECT_TRUE(e.IsDirty());
            for (int i = 0; i < 3; ++i) {
                clock.Advance(30);
                Press(e, kXA, true, true);
            }
            clock.Advance(10);
            Press(e, kXA, false);
            ExpectRows(e, {{100, 30, 0}, {0, 30, 1}});
            EXPECT_TRUE(e.GetDlgItem(IDC_KEY_EDIT)->GetWindowText().empty());
            // Print Screen: a made-up down, then its up.
            clock.Advance(40);
            Press(e, kXPrintScreen, true);
            Press(e, kXPrintScreen, false);
            ExpectRows(e, {{100, 30, 0}, {2, 30, 1}, {40, 311, 0}, {0, 311, 1}});
            // A held Windows key: one down and one up, swallowed.
            clock.Advance(20);
            EXPECT_TRUE(InjectHookRecord(kXLeftWin, true));
            clock.Advance(20);
            EXPECT_TRUE(InjectHookRecord(kXLeftWin, true, true));
            EXPECT_TRUE(InjectHookRecord(kXLeftWin, true, true));
            clock.Advance(20);
            EXPECT_TRUE(InjectHookRecord(kXLeftWin, false));
            // Mute is neither recorded nor swallowed.
            EXPECT_FALSE(InjectHookRecord(kXMute, true));
            EXPECT_FALSE(InjectHookRecord(kXMute, false));
            // F1 is recorded and opens no help.
            clock.Advance(10);
            Press(e, kXF1, true);
            Press(e, kXF1, false);
            EXPECT_TRUE(opener.Arguments().empty());
            ExpectRows(e, {{100, 30, 0},
                           {2, 30, 1},
                           {40, 311, 0},
                           {20, 311, 1},
                           {40, 347, 0},
                           {10, 347, 1},
                           {0, 59, 0},
                           {0, 59, 1}});

            // Apply stops the recording.
            Click(e, IDC_COMPOSITE_APPLY);
            EXPECT_FALSE(e.IsRecording());
            EXPECT_EQ(record.GetWindowText(), u"Record now");
            EXPECT_FALSE(record.IsChecked());
            for (UINT id : {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_LIST})
                EXPECT_TRUE(e.GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0);
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 0);
            EXPECT_FALSE(InjectHookRecord(kXA, true));
            EXPECT_EQ(e.EventList().GetItemCount(), 8);
        }));
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(g_profile.macros.size(), 1u);
        EXPECT_EQ(g_profile.macros[0].eventCount, 8);
    });
}

TEST_F(CompositeCaptureTest, WithDelaysOffEveryEventTakesFiftyAndEveryWayOutStopsIt) {
    SetDelayChoice(u"0");
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(4, u"empty"), MakeMacro(6, u"other")});
        SetRecord(0, KeyRow(7), KeyAssignment{ASSIGN_MACRO, 1, 4, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(7), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.RecordDelayChoice(), 0);
            ManualTickClock clock(100);
            Click(e, IDC_MACRO_RECORD);
            clock.Advance(777);
            Press(e, kXPrintScreen, false);
            ExpectRows(e, {{50, 311, 0}, {0, 311, 1}});
            clock.Advance(3);
            Press(e, kXB, true);
            ExpectRows(e, {{50, 311, 0}, {50, 311, 1}, {0, 48, 0}});
            Click(e, IDC_MACRO_RECORD);
            EXPECT_FALSE(e.IsRecording());
            Press(e, kXB, false);
            EXPECT_EQ(e.EventList().GetItemCount(), 3) << "nothing recorded while stopped";

            // The check box flips the choice and stores it; the dirty flag stays.
            e.SetDirty(FALSE);
            Click(e, IDC_RECORD_DELAY);
            EXPECT_EQ(e.RecordDelayChoice(), 1);
            EXPECT_EQ(ReadRecordDelaySetting(), 1);
            EXPECT_FALSE(e.IsDirty());
            Click(e, IDC_RECORD_DELAY);
            EXPECT_EQ(ReadRecordDelaySetting(), 0);

            // A page change away stops it, and one more opening starts with none.
            Click(e, IDC_MACRO_RECORD);
            ASSERT_TRUE(e.IsRecording());
            Click(e, IDC_PAGE_FUNCTION);
            EXPECT_FALSE(e.IsRecording());
            EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0);
            Click(e, IDC_PAGE_MACRO);
            Click(e, IDC_MACRO_RECORD);
            ASSERT_TRUE(e.IsRecording());
        }));
        EXPECT_FALSE(main.CompositeEditor().IsRecording()) << "closing stops it";
        EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0);
        EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 0);
    });
}

TEST_F(CompositeCaptureTest, AFullMacroDropsRecordedEvents) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"full", kMacroEventCapacity - 1)});
        SetRecord(0, KeyRow(6), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(6), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_MACRO_RECORD);
            ASSERT_TRUE(e.IsRecording());
            Press(e, kXA, true);
            EXPECT_EQ(e.EventList().GetItemCount(), kMacroEventCapacity);
            Press(e, kXA, false);
            EXPECT_EQ(e.EventList().GetItemCount(), kMacroEventCapacity) << "dropped";
        }));
    });
}

TEST_F(CompositeCaptureTest, TheRecordDelayChoiceFollowsTheLanguagesValueName) {
    SetDelayChoice(u"1");
    AppProfileWriteString(kAppProfileSection, u"Atraso", u"7");
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(WithEditor(main, KeyId(8), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.RecordDelayChoice(), 1);
            WriteLanguage(
                (std::string(kEditorTexts) + "MACRO_ACTION_RECORD_DELAY=Atraso\n").c_str());
            SendMessage(hwnd, WM_MAIN_LANG, MAIN_TAG_LANG, GetLanguageIndex());
            EXPECT_EQ(e.RecordDelayChoice(), 0) << "a stored 7";
            EXPECT_EQ(Check(e, IDC_RECORD_DELAY).GetCheck(), int{BST_UNCHECKED});
        }));
        EXPECT_EQ(AppProfileGetString(kAppProfileSection, u"Atraso", u"none"), u"0");
        EXPECT_EQ(AppProfileGetString(kAppProfileSection, u"Record delay", u"none"), u"1");
        ASSERT_TRUE(WithEditor(
            main, KeyId(8), [&](Kelvrin_DlgComposite& e) { EXPECT_EQ(e.RecordDelayChoice(), 0); }));
    });
}

}  // namespace
