// The combined key editor inside the main dialog as the program runs it (offscreen), over the
// simulated keyboard: its pages, Apply and OK, its placement, the macro list as it loads and
// stores, and how it opens and closes.
#include "keyboard/app/key_tooltips.h"
#include "keyboard/device/key_names.h"
#include "keyboard/program/language_texts.h"
#include "tests/keyboard/app/composite_editor_fixture.h"

namespace {

constexpr int kG9 = 8;

// ---- Pages and Apply ----------------------------------------------------------------------

TEST_F(CompositeEditorTest, TheRecordOpensItsPageAndOkStoresWhatTheListsShow) {
    struct Case {
        const char* what;
        uint16_t kind;
        uint32_t value;
        int page;
        UINT list;  // the list that shows the value, 0 for none
        int entry;
        uint16_t storedKind;
        uint32_t storedValue;
    };
    const Case cases[] = {
        {"multimedia 5", ASSIGN_MEDIA, 5, ASSIGN_MEDIA, IDC_MEDIA_LIST, 5, ASSIGN_MEDIA, 5},
        {"function 3", ASSIGN_FUNCTION, 3, ASSIGN_FUNCTION, IDC_FUNCTION_LIST, 3, ASSIGN_FUNCTION,
         3},
        {"middle mouse button", ASSIGN_KEY, 371, ASSIGN_KEY, IDC_MOUSE_LIST, 2, ASSIGN_KEY, 371},
        // Values beyond the lists leave them on their first entry: nothing beyond is written.
        {"multimedia 30", ASSIGN_MEDIA, 30, ASSIGN_MEDIA, IDC_MEDIA_LIST, 0, ASSIGN_MEDIA, 0},
        {"function 11", ASSIGN_FUNCTION, 11, ASSIGN_FUNCTION, IDC_FUNCTION_LIST, 0, ASSIGN_FUNCTION,
         0},
    };
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SetRecord(0, KeyRow(10), KeyAssignment{c.kind, 0, c.value, 1, 0x55});
            ASSERT_TRUE(WithEditor(main, KeyId(10), [&](Kelvrin_DlgComposite& e) {
                EXPECT_EQ(e.Page(), c.page);
                EXPECT_EQ(Combo(e, c.list).GetCurSel(), c.entry);
                EXPECT_TRUE(Combo(e, c.list).IsWindowVisible());
                EXPECT_FALSE(e.GetDlgItem(IDC_MACRO_EVENTS)->IsWindowVisible());
                if (c.kind == ASSIGN_KEY) {
                    EXPECT_EQ(Check(e, IDC_MOU_CHOICE).GetCheck(), int{BST_CHECKED});
                    EXPECT_EQ(Check(e, IDC_KB_CHOICE).GetCheck(), int{BST_UNCHECKED});
                    EXPECT_FALSE(e.GetDlgItem(IDC_KEY_EDIT)->IsWindowEnabled());
                    EXPECT_TRUE(Combo(e, IDC_MOUSE_LIST).IsWindowEnabled());
                }
                EXPECT_FALSE(e.IsDirty());
                Click(e, IDC_COMPOSITE_APPLY);
                const KeyAssignment r = RecordOf(0, KeyRow(10));
                EXPECT_EQ(r.kind, c.storedKind);
                EXPECT_EQ(r.value, c.storedValue);
                EXPECT_EQ(r.switchFlag, 1u) << "the switch flag stays";
                EXPECT_EQ(r.reserved, 0x55u) << "the reserved word stays";
                EXPECT_TRUE(main.IsDirty()) << "the main Apply is due";
                EXPECT_TRUE(main.KeyButton(10).IsChecked());
                Click(e, IDOK);
            }));
            EXPECT_EQ(RecordOf(0, KeyRow(10)).kind, c.storedKind);
            EXPECT_EQ(RecordOf(0, KeyRow(10)).value, c.storedValue);
        }
    });
}

TEST_F(CompositeEditorTest, ClearAndAnEmptyMacroPageStoreTheDefaultAndG9EditsMacrosOnly) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        // Clear on a single-key record: the page was already the single key's, so Apply was
        // never enabled; OK stores all the same.
        SetRecord(0, KeyRow(3), KeyAssignment{ASSIGN_KEY, 0, 30, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(3), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.CapturedKey(), 30);
            EXPECT_FALSE(e.GetDlgItem(IDC_KEY_EDIT)->GetWindowText().empty());
            Click(e, IDC_CLEAR_KEY);
            EXPECT_EQ(e.Page(), ASSIGN_DEFAULT);
            EXPECT_TRUE(e.GetDlgItem(IDC_KEY_EDIT)->GetWindowText().empty());
            EXPECT_FALSE(e.GetDlgItem(IDC_COMPOSITE_APPLY)->IsWindowEnabled());
            // KB after Clear brings back no key.
            Click(e, IDC_KB_CHOICE);
            Click(e, IDOK);
        }));
        EXPECT_EQ(RecordOf(0, KeyRow(3)).kind, ASSIGN_DEFAULT);

        // The macro page with no macro.
        SetMacros({});
        SetRecord(0, KeyRow(4), KeyAssignment{ASSIGN_MEDIA, 0, 2, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(4), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_MACRO);
            EXPECT_EQ(e.Page(), ASSIGN_MACRO);
            EXPECT_TRUE(e.IsDirty());
            EXPECT_TRUE(e.GetDlgItem(IDC_MACRO_EVENTS)->IsWindowVisible());
            EXPECT_FALSE(e.GetDlgItem(IDC_EVENT_TOP)->IsWindowEnabled()) << "no macro current";
            Click(e, IDOK);
        }));
        EXPECT_EQ(RecordOf(0, KeyRow(4)).kind, ASSIGN_DEFAULT);

        // G9, with and without macros.
        for (bool macros : {true, false}) {
            SCOPED_TRACE(macros ? "macros" : "no macros");
            SetMacros(macros ? std::vector<MacroRecord>{MakeMacro(5, u"first", 3),
                                                        MakeMacro(9, u"second")}
                             : std::vector<MacroRecord>{});
            SetRecord(0, GKeyRecordIndex(kG9), KeyAssignment{ASSIGN_DEFAULT, 0x309, 0, 0, 0});
            ASSERT_TRUE(WithEditor(main, kGKeyIds[kG9], [&](Kelvrin_DlgComposite& e) {
                EXPECT_TRUE(e.MacroOnly());
                EXPECT_EQ(e.Page(), ASSIGN_MACRO);
                for (UINT id :
                     {IDC_PAGE_SINGLE_KEY, IDC_PAGE_MEDIA, IDC_PAGE_FUNCTION, IDC_CLEAR_KEY})
                    EXPECT_FALSE(e.GetDlgItem(id)->IsWindowEnabled()) << id;
                EXPECT_TRUE(e.GetDlgItem(IDC_PAGE_MACRO)->IsWindowEnabled());
                EXPECT_EQ(e.MacroList().GetCount(), macros ? 2 : 0);
                EXPECT_EQ(e.EventList().GetItemCount(), macros ? 3 : 0);
                Rect r;
                e.GetWindowRect(&r);
                EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2);
                EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - r.Height()) / 2);
                Click(e, IDOK);
            }));
            const KeyAssignment r = RecordOf(0, GKeyRecordIndex(kG9));
            EXPECT_EQ(r.kind, macros ? ASSIGN_MACRO : ASSIGN_DEFAULT);
            EXPECT_EQ(r.value, macros ? 5u : 0u);
            EXPECT_EQ(r.extraKeyId, macros ? 1 : 0x309) << "the loop count, else the G key's id";
        }
    });
}

TEST(CompositeEditorPlacement, TheEditorGoesToTheFirstSideOfTheKeyItFitsOnElseInsideTheArea) {
    struct Case {
        const char* what;
        Rect key;
        int screenW, screenH;
        Rect area;  // the screen less its panels
        bool centred;
        Point expected;
    };
    const int w = 600, h = 440;
    const Rect full{0, 0, 1920, 1080};
    const Case cases[] = {
        {"top left: below right", {100, 100, 140, 140}, 1920, 1080, full, false, {140, 140}},
        {"bottom left: above right", {100, 900, 140, 940}, 1920, 1080, full, false, {140, 460}},
        {"top right: below left", {1800, 100, 1840, 140}, 1920, 1080, full, false, {1200, 140}},
        {"bottom right: above left", {1800, 900, 1840, 940}, 1920, 1080, full, false, {1200, 460}},
        {"exactly fits below right", {0, 0, 1320, 640}, 1920, 1080, full, false, {1320, 640}},
        {"G9: centred", {1800, 900, 1840, 940}, 1920, 1080, full, true, {660, 320}},
        // Fitting on no side: moved the least distance into the screen less its panels.
        {"up, left", {300, 200, 340, 240}, 700, 500, {0, 0, 700, 500}, false, {100, 60}},
        {"1366 x 768: up", {221, 398, 261, 438}, 1366, 768, {0, 0, 1366, 768}, false, {261, 328}},
        {"bottom panel", {221, 398, 261, 438}, 1366, 768, {0, 0, 1366, 738}, false, {261, 298}},
        {"top panel", {10, 300, 50, 340}, 640, 700, {0, 24, 640, 700}, false, {40, 260}},
        // Larger than the area: its top-left corner inside.
        {"too large", {100, 100, 140, 140}, 500, 400, {0, 20, 500, 400}, false, {0, 20}},
    };
    for (const Case& c : cases) {
        const Point p = CompositeEditorOrigin(c.key, c.screenW, c.screenH, w, h, c.centred, c.area);
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
    }
}

TEST_F(CompositeEditorTest, GKeysKeepTheirIdOrTakeTheLoopCountAndApplyRepairsMissingMacros) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(5, u"first"), MakeMacro(9, u"second", 2)});
        // G1 from the single-key page, with the mouse's right button.
        SetRecord(0, GKeyRecordIndex(0), KeyAssignment{ASSIGN_DEFAULT, 0x301, 0, 0, 0});
        ASSERT_TRUE(WithEditor(main, kGKeyIds[0], [&](Kelvrin_DlgComposite& e) {
            EXPECT_FALSE(e.MacroOnly());
            Rect key, self;
            main.GKeyButton(0).GetWindowRect(&key);
            e.GetWindowRect(&self);
            const Point at = CompositeEditorOrigin(
                key, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), self.Width(),
                self.Height(), false, ScreenAreaAt(Point{key.left, key.top}));
            EXPECT_EQ(self.left, at.x);
            EXPECT_EQ(self.top, at.y);
            Click(e, IDC_MOU_CHOICE);
            EXPECT_EQ(Check(e, IDC_MOU_CHOICE).GetCheck(), int{BST_CHECKED});
            Combo(e, IDC_MOUSE_LIST).SetCurSel(1);
            Click(e, IDOK);
        }));
        KeyAssignment r = RecordOf(0, GKeyRecordIndex(0));
        EXPECT_EQ(r.kind, ASSIGN_KEY);
        EXPECT_EQ(r.value, 370u);
        EXPECT_EQ(r.extraKeyId, g_extraKeyIds[0]);

        // G2 playing the second macro: the loop count goes into the record and the macro.
        SetRecord(0, GKeyRecordIndex(1), KeyAssignment{ASSIGN_MACRO, 1, 9, 0, 0});
        // Records of every layer that play a macro the list does not hold, and one that does.
        for (int layer = 0; layer < 4; ++layer)
            SetRecord(layer, KeyRow(20), KeyAssignment{ASSIGN_MACRO, 1, 42, 0, 0});
        SetRecord(2, KeyRow(21), KeyAssignment{ASSIGN_MACRO, 1, 5, 0, 0});
        main.RefreshKeyTooltips();
        ASSERT_TRUE(main.KeyButton(20).IsChecked());
        main.SetDirty(FALSE);
        ASSERT_TRUE(WithEditor(main, kGKeyIds[1], [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.Page(), ASSIGN_MACRO);
            EXPECT_EQ(e.CurrentMacro(), 1) << "the macro the record plays";
            EXPECT_EQ(e.MacroList().GetCurSel(), 1);
            EXPECT_EQ(e.EventList().GetItemCount(), 2);
            e.GetDlgItem(IDC_LOOP_COUNT)->SetWindowText(u"7");
            Click(e, IDOK);
        }));
        r = RecordOf(0, GKeyRecordIndex(1));
        EXPECT_EQ(r.kind, ASSIGN_MACRO);
        EXPECT_EQ(r.value, 9u);
        EXPECT_EQ(r.extraKeyId, 7);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_EQ(g_profile.macros.size(), 2u);
            EXPECT_EQ(g_profile.macros[1].loopCount, 7);
            EXPECT_EQ(g_profile.macros[1].eventCount, 2);
        }
        for (int layer = 0; layer < 4; ++layer)
            EXPECT_EQ(RecordOf(layer, KeyRow(20)).kind, ASSIGN_DEFAULT) << layer;
        EXPECT_EQ(RecordOf(2, KeyRow(21)).kind, ASSIGN_MACRO);
        EXPECT_FALSE(main.KeyButton(20).IsChecked());
        char16_t name[260];
        GetKeyDisplayName(g_keyButtons[20].code, name, 260);
        EXPECT_EQ(main.KeyButton(20).GetTooltipText(), KeyTooltipText(name, nullptr));
        EXPECT_TRUE(main.IsDirty());
    });
}

// ---- The event list -----------------------------------------------------------------------

TEST_F(CompositeEditorTest, EventRowsTakeOverDelaysWhenRecordedAndKeepThemOtherwise) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(3, u"empty")});
        SetRecord(0, KeyRow(5), KeyAssignment{ASSIGN_MACRO, 1, 3, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(5), [&](Kelvrin_DlgComposite& e) {
            CReportCtrl& list = e.EventList();
            ASSERT_EQ(list.GetItemCount(), 0);
            struct Step {
                const char* what;
                int select;  // row selected first, -1 none
                MacroKeyEvent event;
                BOOL keepDelay;
                std::vector<std::vector<std::u16string>> rows;  // delay and action per row
            };
            const Step steps[] = {
                {"a first recorded row gets delay 0", -1, {120, 30, 0}, FALSE, {{u"0", u"↓"}}},
                {"the next goes after the selection and takes the row before's delay",
                 -1,
                 {50, 30, 1},
                 FALSE,
                 {{u"50", u"↓"}, {u"0", u"  ↑"}}},
                {"inserted between: the row before hands its delay over",
                 0,
                 {70, 31, 0},
                 FALSE,
                 {{u"70", u"↓"}, {u"50", u"↓"}, {u"0", u"  ↑"}}},
                {"a kept delay stays; an action beyond up is down",
                 -1,
                 {333, 32, 5},
                 TRUE,
                 {{u"70", u"↓"}, {u"50", u"↓"}, {u"0", u"  ↑"}, {u"333", u"↓"}}},
            };
            for (const Step& s : steps) {
                SCOPED_TRACE(s.what);
                if (s.select >= 0) {
                    list.SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
                    list.SetItemStateFlags(s.select, REPORT_ROW_SELECTED);
                }
                e.InsertEventRow(s.event, !s.keepDelay, TRUE, !s.keepDelay, s.keepDelay);
                ASSERT_EQ(list.GetItemCount(), static_cast<int>(s.rows.size()));
                for (int r = 0; r < list.GetItemCount(); ++r) {
                    EXPECT_EQ(list.GetItemText(r, 2), s.rows[r][0]) << r;
                    EXPECT_EQ(list.GetItemText(r, 1), s.rows[r][1]) << r;
                }
            }
            EXPECT_TRUE(e.IsDirty());
            Click(e, IDOK);
        }));
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(g_profile.macros.size(), 1u);
        const MacroRecord& m = g_profile.macros[0];
        ASSERT_EQ(m.eventCount, 4);
        const MacroKeyEvent expected[] = {{70, 30, 0}, {50, 31, 0}, {0, 30, 1}, {333, 32, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.events[i].delay, expected[i].delay) << i;
            EXPECT_EQ(m.events[i].keyCode, expected[i].keyCode) << i;
            EXPECT_EQ(m.events[i].action, expected[i].action) << i;
        }
        EXPECT_EQ(m.changed, 0);
    });
}

TEST_F(CompositeEditorTest, AFullMacroShowsAllItsEventsAndTakesNoMore) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"full", kMacroEventCapacity)});
        SetRecord(0, KeyRow(6), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(6), [&](Kelvrin_DlgComposite& e) {
            CReportCtrl& list = e.EventList();
            ASSERT_EQ(list.GetItemCount(), kMacroEventCapacity);
            EXPECT_EQ(list.GetItemText(kMacroEventCapacity - 1, 2), u"490");
            EXPECT_EQ(list.GetItemText(1, 1), u"  ↑");
            e.InsertEventRow(MacroKeyEvent{10, 30, 0}, TRUE, TRUE, TRUE, FALSE);
            EXPECT_EQ(list.GetItemCount(), kMacroEventCapacity) << "the 4001st is dropped";
            EXPECT_FALSE(e.IsDirty());
        }));
        EXPECT_EQ(main.CompositeEditor().EventList().GetItemCount(), 0) << "rows freed";
    });
}

// ---- Opening and closing ------------------------------------------------------------------

TEST_F(CompositeEditorTest, WhileOpenTheKeyLooksSelectedAndProfilesStayAndEnterEscDoNothing) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        // A key the skin leaves enabled (a disabled one shows its disabled face).
        int p = 0;
        while (p < kKeyListCount && !main.KeyButton(p).IsWindowEnabled())
            ++p;
        ASSERT_LT(p, kKeyListCount);
        CPngButton& key = main.KeyButton(p);
        // Unassigned, so that no checked face stands in for the hover one.
        SetRecord(0, KeyRow(p), KeyAssignment{});
        main.RefreshKeyTooltips();
        ASSERT_FALSE(key.IsChecked());
        const std::function<void(Kelvrin_DlgComposite&)> ways[] = {
            [](Kelvrin_DlgComposite& e) { Click(e, IDC_PAGE_SINGLE_KEY), Click(e, IDOK); },
            [](Kelvrin_DlgComposite& e) { Click(e, IDCANCEL); },
            [](Kelvrin_DlgComposite& e) { e.CloseIfOpen(); },
        };
        for (const auto& close : ways) {
            ASSERT_TRUE(WithEditor(main, KeyId(p), [&](Kelvrin_DlgComposite& e) {
                EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 1);
                key.Repaint();
                EXPECT_EQ(key.GetLastImage(), &g_skinDCs[DC_OVER]) << "hover faces";
                close(e);
                EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);
            }));
            key.Repaint();
            EXPECT_EQ(key.GetLastImage(), &g_skinDCs[DC_NORMAL]) << "normal faces again";
        }

        SetRecord(0, KeyRow(p), KeyAssignment{ASSIGN_MEDIA, 0, 4, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(p), [&](Kelvrin_DlgComposite& e) {
            const uint64_t mark = Mark();
            EXPECT_EQ(SelectProfile(main.ProfileDialog(), 1), 0);
            EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{kEditorOpen});
            EXPECT_TRUE(ProfileWritesSince(mark).empty());
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
                Key(e, k);
                Key(*e.GetDlgItem(IDC_MEDIA_LIST), k);
            }
            Click(e, IDC_PAGE_FUNCTION);
            EXPECT_TRUE(e.IsWindow()) << "Enter and Esc never close the editor";
            // The keyboard goes: the main window closes the editor as Cancel.
            SendMessage(hwnd, WM_MAIN_CLOSEDLGS, 0, 0);
            EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);
            EXPECT_FALSE(e.IsDirty());
        }));
        EXPECT_EQ(RecordOf(0, KeyRow(p)).kind, ASSIGN_MEDIA) << "nothing stored";
        EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);

        // The exit path with the editor open closes it first.
        bool closedAtExit = false;
        WithEditor(main, KeyId(p), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_FUNCTION);
            SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
            closedAtExit = Kelvrin_DlgComposite::OpenCount() == 0;
        });
        EXPECT_TRUE(closedAtExit);
    });
}

TEST_F(CompositeEditorTest, TextsFollowTheLanguageMessage) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(WithEditor(main, KeyId(8), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.GetDlgItem(IDC_EDITOR_TITLE)->GetWindowText(), u"Key setting");
            EXPECT_EQ(e.ImageButton(IDC_PAGE_MACRO)->GetWindowText(), u"Macros");
            EXPECT_EQ(Combo(e, IDC_FUNCTION_LIST).GetLBText(0), u"Function 1");
            EXPECT_EQ(Combo(e, IDC_FUNCTION_LIST).GetCount(), kFunctionCount);
            EXPECT_EQ(Combo(e, IDC_MOUSE_LIST).GetLBText(4), u"Wheel down");
            EXPECT_EQ(Combo(e, IDC_MEDIA_LIST).GetCount(), kMediaCount);
            EXPECT_TRUE(Check(e, IDC_KB_CHOICE).GetWindowText().empty());
            WriteLanguage(
                "KEY_SETTING_TISHI=Tecla\nMACRO_SETTING=Macros BR\nA_TOP=Topo\n"
                "COMPOSITE_PROMPT_OSK=Teclado virtual\nIDS_MACRO_KB_KEY=Teclado\n");
            SendMessage(hwnd, WM_MAIN_LANG, MAIN_TAG_LANG, GetLanguageIndex());
            EXPECT_EQ(e.GetDlgItem(IDC_EDITOR_TITLE)->GetWindowText(), u"Tecla");
            EXPECT_EQ(e.GetDlgItem(IDC_KB_LABEL)->GetWindowText(), u"Teclado");
            EXPECT_EQ(e.ImageButton(IDC_PAGE_MACRO)->GetWindowText(), u"Macros BR");
            EXPECT_EQ(e.ImageButton(IDC_PAGE_MACRO)->GetTooltipText(), u"Macros BR");
            EXPECT_EQ(e.ImageButton(IDC_EVENT_TOP)->GetTooltipText(), u"Topo");
            EXPECT_EQ(e.ImageButton(IDC_OSK)->GetTooltipText(), u"Teclado virtual");
            EXPECT_EQ(e.ImageButton(IDC_PAGE_MEDIA)->GetWindowText(),
                      LoadLangText(u"MULTI_MEDIA", GetLanguageIndex()))
                << "the new file has no such text";
            EXPECT_NE(e.ImageButton(IDC_PAGE_MEDIA)->GetWindowText(), u"Media");
        }));
    });
}

// The on-screen keyboard button starts the desktop's one from PATH, or says that none is there.
TEST_F(CompositeEditorTest, OskStartsTheInstalledOnScreenKeyboardOrSaysThereIsNone) {
    const QByteArray path = qgetenv("PATH");
    const QString bin = QDir::homePath() + QStringLiteral("/osk-bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    qputenv("PATH", bin.toUtf8());
    const QString started = QDir::homePath() + QStringLiteral("/florence-started");
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        ASSERT_TRUE(WithEditor(main, KeyId(8), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_OSK);
            ASSERT_EQ(BoxTexts(),
                      std::vector<std::u16string>{u"No on-screen keyboard is installed"});
            WriteFile(bin + QStringLiteral("/florence"),
                      QStringLiteral("#!/bin/sh\n/usr/bin/touch '%1'\n")
                          .arg(started)
                          .toUtf8()
                          .constData());
            QFile::setPermissions(bin + QStringLiteral("/florence"),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
            Click(e, IDC_OSK);
            EXPECT_TRUE(PumpUntil([&] { return QFile::exists(started); }, kLongWaitMs));
            EXPECT_EQ(BoxTexts().size(), 1u) << "a box although florence was there";
        }));
    });
    qputenv("PATH", path);
}

TEST_F(CompositeEditorTest, MendsNoProfileNoEditorAndOkKeepsARecordNoPageMakes) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        // No keyboard profile known: no record, no editor, and the key keeps its faces.
        std::unique_ptr<ProfileImage> image;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            image = std::move(g_profile.image);
        }
        EXPECT_FALSE(WithEditor(main, KeyId(9), [](Kelvrin_DlgComposite&) {}));
        main.KeyButton(9).Repaint();
        EXPECT_EQ(main.KeyButton(9).GetLastImage(), &g_skinDCs[DC_NORMAL]);
        EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.image = std::move(image);
        }

        // A program record with its path: opening and OK leave both; a page choice replaces it.
        const int record = KeyRow(9);
        const auto setProgram = [&] {
            SetRecord(0, record, KeyAssignment{ASSIGN_PROGRAM, 0, 64, 0, 0});
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.keyTexts[static_cast<size_t>(record)] = KeyText{u"/usr/bin/true", 28};
            g_profile.textTotal = 28;
        };
        const auto path = [&] {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            return g_profile.keyTexts[static_cast<size_t>(record)].text;
        };
        setProgram();
        ASSERT_TRUE(WithEditor(main, KeyId(9), [&](Kelvrin_DlgComposite& e) {
            EXPECT_EQ(e.Page(), ASSIGN_PROGRAM);
            EXPECT_TRUE(e.GetDlgItem(IDC_KEY_EDIT)->IsWindowVisible()) << "the single-key page";
            EXPECT_EQ(e.CapturedKey(), 0) << "the text offset is no key";
            Click(e, IDOK);
        }));
        EXPECT_EQ(RecordOf(0, record).kind, ASSIGN_PROGRAM);
        EXPECT_EQ(RecordOf(0, record).value, 64u);
        EXPECT_EQ(path(), u"/usr/bin/true");

        ASSERT_TRUE(WithEditor(main, KeyId(9), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_MEDIA);
            Combo(e, IDC_MEDIA_LIST).SetCurSel(3);
            Click(e, IDOK);
        }));
        EXPECT_EQ(RecordOf(0, record).kind, ASSIGN_MEDIA);
        EXPECT_EQ(RecordOf(0, record).value, 3u);
        EXPECT_EQ(path(), u"");
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        EXPECT_EQ(g_profile.textTotal, 0u);
    });
}

}  // namespace
