// The key editor's macro page handlers on the real editor over g_profile fixtures: adding,
// deleting, renaming and choosing macros, the loop count, and deleting, clearing and moving
// events.
#include "keyboard/device/apply_upload.h"
#include "tests/keyboard/app/composite_editor_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

inline constexpr char kMacroTexts[] =
    "MACRO_NEW_PREFIX=Macro\n"
    "MACRO_ERR_MAX=At most %d macros %s%n\n"
    "MACRO_DELETE_CONFIRM_OF_KEYS=Keys play this macro. Delete it?\n"
    "MACRO_ACTION_CLEAR_CONFIRM=Delete every event?\n";

class CompositeMacroEditTest : public CompositeEditorTest {
protected:
    void SetUp() override {
        CompositeEditorTest::SetUp();
        WriteLanguage((std::string(kEditorTexts) + kMacroTexts).c_str());
        g_bApplyAllProfiles.store(false);
    }
    static std::vector<std::u16string> Names(Kelvrin_DlgComposite& e) {
        std::vector<std::u16string> names;
        for (int i = 0; i < e.MacroList().GetCount(); ++i)
            names.push_back(e.MacroList().GetLBText(i));
        return names;
    }
    static std::vector<uint16_t> Keys(Kelvrin_DlgComposite& e) {
        std::vector<uint16_t> keys;
        for (int r = 0; r < e.EventList().GetItemCount(); ++r)
            keys.push_back(reinterpret_cast<MacroKeyEvent*>(e.EventList().GetRowData(r))->keyCode);
        return keys;
    }
};

TEST_F(CompositeMacroEditTest, AddNamesByTheCounterPassingTakenNamesAndTakesTheSmallestFreeId) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"macro1"), MakeMacro(2, u"Macro2"), MakeMacro(4, u"other")});
        SetRecord(0, KeyRow(12), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_MACRO_ADD);
            EXPECT_EQ(Names(e),
                      (std::vector<std::u16string>{u"macro1", u"Macro2", u"other", u"Macro3"}));
            EXPECT_EQ(e.CurrentMacro(), 3);
            EXPECT_EQ(e.MacroList().GetCurSel(), 3);
            ASSERT_NE(e.MacroAt(3), nullptr);
            EXPECT_EQ(e.MacroAt(3)->id, 3);
            EXPECT_EQ(e.MacroAt(3)->changed, 1);
            EXPECT_EQ(e.MacroAt(3)->loopCount, 1);
            EXPECT_EQ(e.EventList().GetItemCount(), 0);
            EXPECT_TRUE(e.IsDirty());
            EXPECT_TRUE(e.GetDlgItem(IDC_EVENT_TOP)->IsWindowEnabled());
            Click(e, IDCANCEL);
        }));
        // After the only macro, made here, goes, the counter starts again.
        SetMacros({});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_MACRO);
            Click(e, IDC_MACRO_ADD);
            Click(e, IDC_MACRO_ADD);
            EXPECT_EQ(Names(e), (std::vector<std::u16string>{u"Macro1", u"Macro2"}));
            Click(e, IDC_MACRO_DELETE);
            Click(e, IDC_MACRO_DELETE);
            EXPECT_TRUE(boxes.Calls().empty()) << "macros made here go without a question";
            EXPECT_EQ(e.MacroList().GetCount(), 0);
            Click(e, IDC_MACRO_ADD);
            EXPECT_EQ(Names(e), std::vector<std::u16string>{u"Macro1"});
            EXPECT_EQ(e.MacroAt(0)->id, 1);
            Click(e, IDCANCEL);
        }));
        // The 101st is refused; the text's other conversions are shown as they stand.
        std::vector<MacroRecord> full;
        for (uint16_t id = 1; id <= kMaxMacroCount; ++id)
            full.push_back(MakeMacro(id, u"m"));
        SetMacros(full);
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_MACRO_ADD);
            EXPECT_EQ(e.MacroList().GetCount(), kMaxMacroCount);
            EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"At most 100 macros %s%n"});
            EXPECT_FALSE(e.IsDirty());
        }));
    });
}

TEST_F(CompositeMacroEditTest, DeletingAPlayedMacroAsksAndApplyDropsTheKeysOfAnOldId) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        std::vector<MacroRecord> macros;
        for (uint16_t id = 1; id <= 6; ++id)
            macros.push_back(MakeMacro(id, u"free"));
        macros.push_back(MakeMacro(7, u"played"));
        SetMacros(macros);
        for (int layer : {1, 3})
            SetRecord(layer, KeyRow(15), KeyAssignment{ASSIGN_MACRO, 1, 7, 0, 0});
        SetRecord(0, KeyRow(14), KeyAssignment{ASSIGN_MEDIA, 0, 1, 0, 0});
        const auto choose = [](Kelvrin_DlgComposite& e, int index) {
            e.MacroList().SetCurSel(index);
            SendMessage(e.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MACRO_LIST, CBN_SELCHANGE), 0);
            EXPECT_EQ(e.CurrentMacro(), index);
        };
        ASSERT_TRUE(WithEditor(main, KeyId(14), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_MACRO);
            choose(e, 0);
            Click(e, IDC_MACRO_DELETE);
            EXPECT_TRUE(boxes.Calls().empty()) << "no key plays macro 1";
            EXPECT_FALSE(g_bApplyAllProfiles.load());
            ASSERT_EQ(e.MacroList().GetCount(), 6);

            choose(e, 5);
            boxes.QueueAnswer(IDNO);
            Click(e, IDC_MACRO_DELETE);
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, u"Keys play this macro. Delete it?");
            EXPECT_EQ(boxes.Calls()[0].type, UINT{MB_YESNO | MB_DEFBUTTON2});
            EXPECT_TRUE(g_bApplyAllProfiles.load()) << "also when the answer is No";
            EXPECT_EQ(e.MacroList().GetCount(), 6);

            boxes.QueueAnswer(IDYES);
            Click(e, IDC_MACRO_DELETE);
            ASSERT_EQ(e.MacroList().GetCount(), 5);
            EXPECT_EQ(e.CurrentMacro(), 4);
            // New macros take ids 1 and 7 again; the keys of the old 7 do not play the new.
            Click(e, IDC_MACRO_ADD);
            Click(e, IDC_MACRO_ADD);
            ASSERT_EQ(e.MacroList().GetCount(), 7);
            EXPECT_EQ(e.MacroAt(5)->id, 1);
            EXPECT_EQ(e.MacroAt(6)->id, 7);
            Click(e, IDOK);
        }));
        for (int layer : {1, 3})
            EXPECT_EQ(RecordOf(layer, KeyRow(15)).kind, ASSIGN_DEFAULT) << layer;
        EXPECT_EQ(RecordOf(0, KeyRow(14)).kind, ASSIGN_MACRO);
        EXPECT_EQ(RecordOf(0, KeyRow(14)).value, 7u) << "the new macro shown at OK";
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(g_profile.macros.size(), 7u);
        for (const MacroRecord& m : g_profile.macros)
            EXPECT_EQ(m.changed, 0);
    });
}

// The field of macro combo 1126, where the user types a name.
QLineEdit* NameField(Kelvrin_DlgComposite& e) {
    return WidgetOf(e.MacroList().GetSafeHwnd())->findChild<QLineEdit*>();
}

TEST_F(CompositeMacroEditTest, TypingRenamesTheMacroKeepingTheFieldAndRefusingPrefixes) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"Zeta", 2), MakeMacro(2, u"other", 3)});
        SetRecord(0, KeyRow(12), KeyAssignment{ASSIGN_MACRO, 2, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            e.MacroList().SetCurSel(1);
            SendMessage(e.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MACRO_LIST, CBN_SELCHANGE), 0);
            ASSERT_EQ(e.CurrentMacro(), 1);
            EXPECT_FALSE(e.IsDirty());
            QLineEdit* field = NameField(e);
            ASSERT_NE(field, nullptr);
            field->selectAll();
            // "z" and "ze" begin "Zeta": the macro takes the generated names meanwhile.
            QTest::keyClicks(field, QStringLiteral("ze"));
            EXPECT_EQ(Names(e), (std::vector<std::u16string>{u"Zeta", u"Macro2"}));
            EXPECT_EQ(std::u16string(e.MacroAt(1)->name), u"Macro2");
            QTest::keyClicks(field, QStringLiteral("b"));
            EXPECT_EQ(Names(e), (std::vector<std::u16string>{u"Zeta", u"zeb"}));
            EXPECT_EQ(field->text(), QStringLiteral("zeb"));
            EXPECT_EQ(field->cursorPosition(), 3);
            // Typing in the middle keeps the caret where it is.
            field->setCursorPosition(1);
            QTest::keyClicks(field, QStringLiteral("xy"));
            EXPECT_EQ(field->text(), QStringLiteral("zxyeb"));
            EXPECT_EQ(field->cursorPosition(), 3);
            const MacroRecord* macro = e.MacroAt(1);
            ASSERT_NE(macro, nullptr);
            EXPECT_EQ(std::u16string(macro->name), u"zxyeb");
            EXPECT_EQ(macro->id, 2);
            EXPECT_EQ(macro->eventCount, 3) << "the record keeps its events";
            EXPECT_EQ(e.EventList().GetItemCount(), 3);
            EXPECT_EQ(e.CurrentMacro(), 1);
            EXPECT_TRUE(e.IsDirty());

            // A long name stops at what a record holds.
            field->selectAll();
            QTest::keyClicks(field, QString(300, QLatin1Char('n')));
            const std::u16string cut(kMacroNameUnits - 1, u'n');
            EXPECT_EQ(field->text().size(), kMacroNameUnits - 1);
            EXPECT_EQ(std::u16string(e.MacroAt(1)->name), cut);
            EXPECT_EQ(e.MacroList().GetLBText(1), cut);
            EXPECT_EQ(e.MacroAt(1)->id, 2) << "nothing is written past the name";
            EXPECT_EQ(e.MacroAt(1)->eventCount, 3);
        }));

        // An empty list gets its first macro from the typed name.
        SetMacros({});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            Click(e, IDC_PAGE_MACRO);
            ASSERT_EQ(e.MacroList().GetCount(), 0);
            EXPECT_FALSE(e.GetDlgItem(IDC_EVENT_TOP)->IsWindowEnabled());
            QLineEdit* field = NameField(e);
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, QStringLiteral("Fn"));
            EXPECT_EQ(Names(e), std::vector<std::u16string>{u"Fn"});
            EXPECT_EQ(field->text(), QStringLiteral("Fn"));
            EXPECT_EQ(e.CurrentMacro(), 0);
            const MacroRecord* macro = e.MacroAt(0);
            ASSERT_NE(macro, nullptr);
            EXPECT_EQ(macro->id, 1);
            EXPECT_EQ(macro->changed, 1);
            EXPECT_EQ(macro->loopCount, 1);
            EXPECT_EQ(macro->eventCount, 0);
            EXPECT_TRUE(e.GetDlgItem(IDC_EVENT_TOP)->IsWindowEnabled());
            EXPECT_TRUE(e.IsDirty());
        }));
    });
}

TEST_F(CompositeMacroEditTest, LoopCountIsClampedAndTheMacroLeftKeepsItsEventsAndCount) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"one", 4), MakeMacro(2, u"two", 2)});
        SetRecord(0, KeyRow(16), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(16), [&](Kelvrin_DlgComposite& e) {
            CWnd& loops = *e.GetDlgItem(IDC_LOOP_COUNT);
            const std::pair<const char16_t*, const char16_t*> cases[] = {
                {u"0", u"1"}, {u"300", u"255"}, {u"abc", u"1"},
                {u"", u"1"},  {u"42", u"42"},   {u"-5", u"1"},
            };
            for (const auto& [typed, shown] : cases) {
                loops.SetWindowText(typed);
                SendMessage(e.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOOP_COUNT, EN_CHANGE), 0);
                EXPECT_EQ(loops.GetWindowText(), shown)
                    << QString::fromStdU16String(typed).toStdString();
            }
            EXPECT_TRUE(e.IsDirty());
            loops.SetWindowText(u"9");
            // The events: delete the second, move the last to the top, and leave.
            CReportCtrl& list = e.EventList();
            const std::vector<uint16_t> before = Keys(e);
            ASSERT_EQ(before.size(), 4u);
            list.SetItemStateFlags(1, REPORT_ROW_SELECTED);
            Click(e, IDC_EVENT_DELETE);
            EXPECT_EQ(Keys(e), (std::vector<uint16_t>{before[0], before[2], before[3]}));
            list.SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
            list.SetItemStateFlags(2, REPORT_ROW_SELECTED);
            Click(e, IDC_EVENT_TOP);
            EXPECT_EQ(Keys(e), (std::vector<uint16_t>{before[3], before[0], before[2]}));
            // The top row up and the bottom row down change nothing.
            list.SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
            list.SetItemStateFlags(0, REPORT_ROW_SELECTED);
            Click(e, IDC_EVENT_UP);
            list.SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
            list.SetItemStateFlags(2, REPORT_ROW_SELECTED);
            Click(e, IDC_EVENT_DOWN);
            EXPECT_EQ(Keys(e), (std::vector<uint16_t>{before[3], before[0], before[2]}));
            Click(e, IDC_EVENT_BOTTOM);
            EXPECT_EQ(Keys(e), (std::vector<uint16_t>{before[3], before[0], before[2]}));

            // Choosing another macro shows its count without marking an edit.
            e.SetDirty(FALSE);
            e.MacroList().SetCurSel(1);
            SendMessage(e.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MACRO_LIST, CBN_SELCHANGE), 0);
            EXPECT_FALSE(e.IsDirty());
            EXPECT_EQ(e.CurrentMacro(), 1);
            EXPECT_EQ(list.GetItemCount(), 2);
            EXPECT_EQ(loops.GetWindowText(), u"1");
            const MacroRecord* left = e.MacroAt(0);
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->loopCount, 9);
            ASSERT_EQ(left->eventCount, 3);
            EXPECT_EQ(left->events[0].keyCode, before[3]);

            // Clear asks; No keeps the rows, Yes deletes them.
            boxes.QueueAnswer(IDNO);
            Click(e, IDC_EVENT_CLEAR);
            EXPECT_EQ(list.GetItemCount(), 2);
            boxes.QueueAnswer(IDYES);
            Click(e, IDC_EVENT_CLEAR);
            EXPECT_EQ(list.GetItemCount(), 0);
            EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Delete every event?",
                                                               u"Delete every event?"}));
            Click(e, IDC_EVENT_CLEAR);
            EXPECT_EQ(boxes.Calls().size(), 2u) << "nothing to clear asks nothing";
        }));
    });
}

}  // namespace
