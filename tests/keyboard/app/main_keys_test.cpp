// The drawn keys of the main dialog: Switch mode, key colours, marks and tooltips, over the
// generated skin and the program's language file.
#include "keyboard/app/key_table.h"
#include "keyboard/app/key_tooltips.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/device/key_names.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/language_texts.h"
#include "main_skin_fixture.h"
#include "tests/support/pump_until.h"

#include <cstring>
#include <mutex>

namespace {

KeyAssignment* Layer(int profile) {
    return &g_profile.image->records[static_cast<size_t>(profile) * kLayerRecordCount];
}

void Click(CKelvrinDlg& dlg, UINT id) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

std::u16string Text(const char16_t* key) {
    return LoadLangText(key, 0);
}

std::u16string Name(KeyCode code) {
    char16_t name[260];
    GetKeyDisplayName(code, name, 260);
    return name;
}

MacroRecord NamedMacro(uint16_t id, const std::u16string& name) {
    MacroRecord m{};
    m.id = id;
    m.loopCount = 1;
    name.copy(m.name, std::min<size_t>(name.size(), kMacroNameUnits - 1));
    return m;
}

}  // namespace

TEST_F(MainSkinDialog, SwitchModeMarksTheCurrentLayerOnlyAndGKeysApartFromKeys) {
    Run([&](CKelvrinDlg& dlg) {
        AppGlobals::nDeviceProfile.store(1);
        ASSERT_FALSE(dlg.IsDirty());
        Click(dlg, IDC_SWITCH);
        EXPECT_TRUE(AppGlobals::bSwitchMode.load());
        EXPECT_EQ(dlg.FrameButton(IDC_SWITCH).GetWindowText(), Text(u"MAIN_SWITCH_COLOR_TEXT"));
        EXPECT_EQ(dlg.KeyButton(0).GetLastImage(), &g_skinDCs[DC_SWITCH_OFF]);

        Click(dlg, 1058);  // A, position 0
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(1)[0].switchFlag, 1u);
            EXPECT_EQ(Layer(0)[0].switchFlag, 0u) << "only the current layer";
            EXPECT_EQ(Layer(2)[0].switchFlag, 0u);
        }
        EXPECT_TRUE(dlg.IsDirty());
        EXPECT_TRUE(dlg.FrameButton(IDC_APPLY).IsWindowEnabled());
        EXPECT_EQ(dlg.KeyButton(0).GetLastImage(), &g_skinDCs[DC_SWITCH_ON]);

        Click(dlg, 1000);  // G1: its own row, not A's
        Click(dlg, 1007);  // the macro button acts as G9
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(1)[0].switchFlag, 1u) << "G1 leaves A's mark alone";
            EXPECT_EQ(Layer(1)[GKeyRecordIndex(0)].switchFlag, 1u);
            EXPECT_EQ(Layer(1)[GKeyRecordIndex(8)].switchFlag, 1u);
        }
        Click(dlg, 1058);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(1)[0].switchFlag, 0u) << "a second click toggles back";
        }

        // Without a known keyboard profile nothing is indexed and nothing toggles.
        AppGlobals::nDeviceProfile.store(-1);
        dlg.SetDirty(FALSE);
        Click(dlg, 1075);  // B
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            for (int p = 0; p < 3; ++p)
                EXPECT_EQ(Layer(p)[1].switchFlag, 0u) << p;
        }
        EXPECT_FALSE(dlg.IsDirty());

        // Leaving Switch mode gives every key its five faces back.
        Click(dlg, IDC_SWITCH);
        EXPECT_FALSE(AppGlobals::bSwitchMode.load());
        EXPECT_EQ(dlg.FrameButton(IDC_SWITCH).GetWindowText(), Text(u"MAIN_SWITCH_FUNCTION_TEXT"));
        for (int i = 0; i < kKeyListCount; ++i)
            ASSERT_EQ(dlg.KeyButton(i).GetLastImage(), &g_skinDCs[DC_NORMAL]) << i;
        for (int n = 0; n < kGKeyCount; ++n)
            ASSERT_EQ(dlg.GKeyButton(n).GetLastImage(), &g_skinDCs[DC_NORMAL]) << n;
    });
}

// Outside Switch mode a click is the composite editor's (which is not there yet): the key
// comes back with its placed faces, marks nothing, and an id outside the tables does nothing.
TEST_F(MainSkinDialog, AKeyClickOutsideSwitchModeMarksNothingAndKeepsTheKeysFaces) {
    Run([&](CKelvrinDlg& dlg) {
        AppGlobals::nDeviceProfile.store(0);
        // The macro button and the key click open the key editor; cancelled, it gives the key
        // its faces back.
        int opened = 0;
        const auto cancelEditor = [&] {
            QTimer::singleShot(0, [&] {
                Kelvrin_DlgComposite& editor = dlg.CompositeEditor();
                if (PumpUntil([&] { return editor.IsWindow() && editor.IsWindowVisible(); }))
                    ++opened;
                editor.CloseIfOpen();
            });
        };
        cancelEditor();
        Click(dlg, IDC_MACRO);
        cancelEditor();
        EXPECT_EQ(dlg.OnKeyButton(1058), 0);
        EXPECT_EQ(opened, 2);
        for (CPngButton* b : {&dlg.GKeyButton(8), &dlg.KeyButton(0)}) {
            b->SetChecked(TRUE, TRUE);
            EXPECT_EQ(b->GetLastImage(), &g_skinDCs[DC_DISABLE]) << "the checked face again";
            b->SetChecked(FALSE, TRUE);
            EXPECT_EQ(b->GetLastImage(), &g_skinDCs[DC_NORMAL]);
        }
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(0)[0].switchFlag, 0u);
            EXPECT_EQ(Layer(0)[GKeyRecordIndex(8)].switchFlag, 0u);
        }
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_EQ(dlg.OnKeyButton(1016), -1) << "D1 is no assignable key";
        EXPECT_EQ(dlg.OnKeyButton(IDC_APPLY), -1);
    });
}

TEST_F(MainSkinDialog, KeyColoursFrameEveryKeyAndMarksFollowTheBaseColour) {
    Run([&](CKelvrinDlg& dlg) {
        // An all-zero colour table: every key, G key and Fn gets a black frame.
        dlg.PerKeyColors().fill(0);
        ASSERT_TRUE(dlg.SetLightingProfile(2));
        dlg.ShowKeyColors();
        auto framePixel = [](CPngButton& b) {
            HBITMAP shown = b.CopyBackBuffer();
            const COLORREF c = GetBitmapPixel(shown, 1, 6);
            DeleteObject(shown);
            return c;
        };
        for (int i = 0; i < kKeyListCount; ++i)
            ASSERT_EQ(framePixel(dlg.KeyButton(i)), RGB(0, 0, 0)) << i;
        for (int n = 0; n < kGKeyCount; ++n)
            ASSERT_EQ(framePixel(dlg.GKeyButton(n)), RGB(0, 0, 0)) << n;
        EXPECT_EQ(framePixel(dlg.FrameButton(IDC_FN_KEY)), RGB(0, 0, 0));

        // The colour of the lighting profile's LED, red first; other profiles do not count.
        auto& table = dlg.PerKeyColors();
        const int ledA = GetKeyIndexByCtrlId(1058);
        ASSERT_EQ(ledA, 64);
        table[2 * 512 + ledA * 3] = 200;
        table[2 * 512 + ledA * 3 + 1] = 10;
        table[2 * 512 + ledA * 3 + 2] = 20;
        table[0 * 512 + ledA * 3] = 99;
        dlg.ShowKeyColors();
        EXPECT_EQ(framePixel(dlg.KeyButton(0)), RGB(200, 10, 20));

        dlg.LoadedBaseColor() = RGB(200, 10, 20);
        dlg.MarkKeysWithPaintColour();
        EXPECT_EQ(dlg.KeyButton(0).m_keyMarks[2], 1);
        EXPECT_EQ(dlg.KeyButton(0).m_keyMarks[0], 0);
        EXPECT_EQ(dlg.KeyButton(1).m_keyMarks[2], 0);

        AppGlobals::nDeviceProfile.store(1);
        dlg.ShowDeviceProfile();
        EXPECT_TRUE(dlg.FrameButton(IDC_PROFILE_2).IsChecked());
        EXPECT_FALSE(dlg.FrameButton(IDC_PROFILE_1).IsChecked());
        EXPECT_EQ(dlg.LightingProfile(), 1);
        AppGlobals::nDeviceProfile.store(-1);
        dlg.ShowDeviceProfile();
        EXPECT_TRUE(dlg.FrameButton(IDC_PROFILE_2).IsChecked()) << "unknown changes nothing";
    });
}

TEST(KeyTable, LedsAndIdsOfTheTablesAndTheCaptureList) {
    EXPECT_EQ(GetKeyIndexByCtrlId(1022), 0) << "Esc is LED 0";
    EXPECT_EQ(GetKeyIndexByCtrlId(1200), 96);
    EXPECT_EQ(GetKeyIndexByCtrlId(1000), 0) << "a G key is not in the key table";
    EXPECT_EQ(GetGKeyLedIndex(1143), 125);
    EXPECT_EQ(GetGKeyLedIndex(1058), 0);
    for (int i = 0; i < kKeyListCount; ++i)
        for (int j = i + 1; j < kKeyListCount; ++j)
            ASSERT_NE(g_keyButtons[i].controlId, g_keyButtons[j].controlId) << i << " " << j;
    EXPECT_TRUE(IsInKeyTable(0x16C));
    EXPECT_TRUE(IsInKeyTable(0x120));
    EXPECT_FALSE(IsInKeyTable(0x11C));
}

TEST_F(MainSkinDialog, TooltipsNameTheKeyAndWhatItsRecordDoes) {
    Run([&](CKelvrinDlg& dlg) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.macros.push_back(NamedMacro(7, u"Combo"));
        }
        const std::u16string set = Text(u"KEY_PROMPT_SET");
        const std::u16string nameA = Name(30);
        struct Case {
            KeyAssignment record;
            std::u16string tip;
            bool checked;
        } cases[] = {
            {{ASSIGN_DEFAULT, 0, 0, 0, 0}, nameA, false},
            {{ASSIGN_DISABLED, 0, 0, 0, 0}, nameA + set, true},
            {{ASSIGN_KEY, 0, 48, 0, 0},
             nameA + set + Text(u"KEY_PROMPT_SINGLE") + Name(48) + u")",
             true},
            {{ASSIGN_MACRO, 0, 7, 0, 0}, nameA + set + Text(u"KEY_PROMPT_MACRO") + u"Combo)", true},
            {{ASSIGN_MACRO, 0, 9, 0, 0}, nameA + set + Text(u"KEY_PROMPT_MACRO") + u")", true},
            {{ASSIGN_MEDIA, 0, 5, 0, 0},
             nameA + set + Text(u"KEY_PROMPT_MEDIA") + Name(g_mediaKeyCodes[5]) + u")",
             true},
            {{ASSIGN_MEDIA, 0, 18, 0, 0}, nameA + set + Text(u"KEY_PROMPT_MEDIA") + u")", true},
            {{ASSIGN_FUNCTION, 0, 0, 0, 0},
             nameA + set + Text(u"KEY_PROMPT_FUNCTION") + Text(u"FUNC_KEY_DESC1") + u")",
             true},
            {{ASSIGN_FUNCTION, 0, 10, 0, 0},
             nameA + set + Text(u"KEY_PROMPT_FUNCTION") + Text(u"FUNC_KEY_DESC11") + u")",
             true},
            {{ASSIGN_FUNCTION, 0, 11, 0, 0},
             nameA + set + Text(u"KEY_PROMPT_FUNCTION") + u")",
             true},
            {{ASSIGN_STOP_MACRO, 0, 3, 0, 0}, nameA + set, true},
        };
        CPngButton& a = dlg.KeyButton(0);
        for (const Case& c : cases) {
            SetKeyTooltip(&a, 30, &c.record);
            EXPECT_EQ(a.GetTooltipText(), c.tip)
                << "kind " << c.record.kind << " value " << c.record.value;
            EXPECT_EQ(a.IsChecked(), c.checked) << "kind " << c.record.kind;
        }
        // A G key with a macro that no longer exists.
        const KeyAssignment gone{ASSIGN_MACRO, 1, 42, 0, 0};
        SetGKeyTooltip(&dlg.GKeyButton(2), 2, &gone);
        EXPECT_EQ(dlg.GKeyButton(2).GetTooltipText(),
                  u"G3" + set + Text(u"KEY_PROMPT_MACRO") + u")");
        EXPECT_TRUE(dlg.GKeyButton(2).IsChecked());

        // A long macro name makes a tip that is cut at 259 characters.
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.macros.push_back(NamedMacro(8, std::u16string(249, u'm')));
        }
        const KeyAssignment longName{ASSIGN_MACRO, 0, 8, 0, 0};
        SetKeyTooltip(&a, 30, &longName);
        EXPECT_EQ(a.GetTooltipText().size(), kKeyTooltipMax);
        EXPECT_EQ(a.GetTooltipText().substr(0, nameA.size() + set.size()), nameA + set);
    });
}

TEST_F(MainSkinDialog, RefreshShowsTheCurrentLayerAndPlainNamesWithoutAProfile) {
    Run([&](CKelvrinDlg& dlg) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            Layer(2)[KeyCodeToIndex(30)] = {ASSIGN_DISABLED, 0, 0, 0, 0};
            Layer(2)[GKeyRecordIndex(4)] = {ASSIGN_KEY, 0, 48, 0, 0};
            Layer(0)[KeyCodeToIndex(48)] = {ASSIGN_DISABLED, 0, 0, 0, 0};
        }
        AppGlobals::nDeviceProfile.store(2);
        dlg.RefreshKeyButtons();
        EXPECT_TRUE(dlg.KeyButton(0).IsChecked());
        EXPECT_EQ(dlg.KeyButton(0).GetTooltipText(), Name(30) + Text(u"KEY_PROMPT_SET"));
        EXPECT_TRUE(dlg.GKeyButton(4).IsChecked());
        EXPECT_FALSE(dlg.KeyButton(1).IsChecked()) << "B is assigned in another layer only";
        EXPECT_EQ(dlg.KeyButton(1).GetTooltipText(), Name(48));

        AppGlobals::nDeviceProfile.store(-1);
        dlg.RefreshKeyTooltips();
        EXPECT_FALSE(dlg.KeyButton(0).IsChecked());
        EXPECT_FALSE(dlg.GKeyButton(4).IsChecked());
        EXPECT_EQ(dlg.KeyButton(0).GetTooltipText(), Name(30));
        EXPECT_EQ(dlg.GKeyButton(4).GetTooltipText(), u"G5");

        // ResetKeyTooltip shows one button unassigned and leaves the record alone.
        AppGlobals::nDeviceProfile.store(2);
        dlg.RefreshKeyTooltips();
        dlg.ResetKeyTooltip(GKeyRecordIndex(4));
        dlg.ResetKeyTooltip(KeyCodeToIndex(30));
        dlg.ResetKeyTooltip(300);  // no button
        EXPECT_FALSE(dlg.GKeyButton(4).IsChecked());
        EXPECT_EQ(dlg.KeyButton(0).GetTooltipText(), Name(30));
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        EXPECT_EQ(Layer(2)[KeyCodeToIndex(30)].kind, ASSIGN_DISABLED);
    });
}

TEST_F(MainSkinDialog, ResetClearsOnlyTheCurrentLayersKeysAndGKeysAndEnablesApply) {
    Run([&](CKelvrinDlg& dlg) {
        const KeyAssignment assigned{ASSIGN_KEY, 0x301, 48, 1, 0};
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            for (int p = 0; p < 3; ++p)
                for (int r = 0; r < kLayerRecordCount; ++r)
                    Layer(p)[r] = assigned;
        }
        AppGlobals::nDeviceProfile.store(1);
        dlg.RefreshKeyTooltips();
        ASSERT_TRUE(dlg.KeyButton(5).IsChecked());
        dlg.SetDirty(FALSE);
        dlg.ResetAllKeyAssignments();
        EXPECT_TRUE(dlg.IsDirty());
        EXPECT_TRUE(dlg.FrameButton(IDC_APPLY).IsWindowEnabled());
        for (int i = 0; i < kKeyListCount; ++i)
            ASSERT_FALSE(dlg.KeyButton(i).IsChecked()) << i;
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        const KeyAssignment blank{};
        auto same = [](const KeyAssignment& a, const KeyAssignment& b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
        };
        for (int n = 0; n < kGKeyCount; ++n)
            EXPECT_TRUE(same(Layer(1)[GKeyRecordIndex(n)], blank)) << n;
        for (KeyCode code : g_keyList)
            ASSERT_TRUE(same(Layer(1)[KeyCodeToIndex(code)], blank)) << code;
        for (int r = 265; r <= 273; ++r)
            EXPECT_TRUE(same(Layer(1)[r], assigned)) << r;
        for (int p : {0, 2})
            for (int r = 0; r < kLayerRecordCount; ++r)
                ASSERT_TRUE(same(Layer(p)[r], assigned)) << p << " " << r;
    });
}
