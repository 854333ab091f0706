// Editing the event list's cells in place on the real editor: typed delays, and the key and
// action picked from the list-cell combo, whose dropped list is worked with keys.
#include "keyboard/controls/list_cell_combo.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_names.h"
#include "tests/keyboard/app/composite_editor_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

inline constexpr char kCellTexts[] = "MACRO_ACTION_ERR_DELAY_MAX=Delays up to %d ms %s\n";

class CompositeEventCellsTest : public CompositeEditorTest {
protected:
    void SetUp() override {
        CompositeEditorTest::SetUp();
        WriteLanguage((std::string(kEditorTexts) + kCellTexts).c_str());
    }
    static MacroKeyEvent& Event(Kelvrin_DlgComposite& e, int row) {
        return *reinterpret_cast<MacroKeyEvent*>(e.EventList().GetRowData(row));
    }
    // Types into the delay cell's text box and presses Return; false when the edit did not end.
    static bool TypeDelay(Kelvrin_DlgComposite& e, int row, const QString& text) {
        CReportCtrl& list = e.EventList();
        if (!list.BeginCellEdit(row, 2) || !list.GetEditor()->IsWindow())
            return false;
        auto* field = WidgetOf(list.GetEditor()->GetSafeHwnd())->findChild<QLineEdit*>();
        if (!field)
            return false;
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        return PumpUntil([&] { return list.GetEditColumn() == -1; });
    }
    // Opens the cell's combo, moves down `down` entries in its dropped list and picks with
    // Return; false when the list did not drop or the edit did not end.
    static bool Pick(Kelvrin_DlgComposite& e, int row, int column, int down) {
        CReportCtrl& list = e.EventList();
        list.BeginCellEdit(row, column);
        CComboBox4ListCtrl& combo = ProgramListCellCombo();
        if (!combo.IsWindow() || !combo.GetDroppedState())
            return false;
        auto* box = WidgetOf(combo.GetSafeHwnd())->findChild<QComboBox*>();
        if (!box || !PumpUntil([&] { return box->view()->isVisible(); }))
            return false;
        for (int i = 0; i < down; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        return PumpUntil([&] { return list.GetEditColumn() == -1 && !combo.IsWindow(); });
    }
};

TEST_F(CompositeEventCellsTest, TypedDelaysAreCappedAndRoundedDown) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"one", 3)});
        SetRecord(0, KeyRow(12), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            CReportCtrl& list = e.EventList();
            ASSERT_EQ(list.GetItemCount(), 3);
            EXPECT_FALSE(e.IsDirty());
            ASSERT_TRUE(TypeDelay(e, 1, QStringLiteral("12345")));
            EXPECT_EQ(Event(e, 1).delay, 12340u);
            EXPECT_EQ(list.GetItemText(1, 2), u"12340");
            EXPECT_TRUE(e.IsDirty());
            EXPECT_TRUE(boxes.Calls().empty());

            ASSERT_TRUE(TypeDelay(e, 2, QStringLiteral("50000")));
            EXPECT_EQ(Event(e, 2).delay, 40000u);
            EXPECT_EQ(list.GetItemText(2, 2), u"40000");
            // The text is a format for the one number; its other conversion stays as it is.
            EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Delays up to 40000 ms %s"});
            EXPECT_EQ(Event(e, 0).delay, 0u) << "other rows keep theirs";

            // The edited delays reach the record when the events are stored.
            Click(e, IDC_MACRO_ADD);
            const MacroRecord* macro = e.MacroAt(0);
            ASSERT_NE(macro, nullptr);
            EXPECT_EQ(macro->events[1].delay, 12340u);
            EXPECT_EQ(macro->events[2].delay, 40000u);
        }));
    });
}

TEST_F(CompositeEventCellsTest, KeyAndActionCellsChangeTheEventOnlyForAnotherChoice) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND) {
        SetMacros({MakeMacro(1, u"one", 2)});
        SetRecord(0, KeyRow(12), KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        ASSERT_TRUE(WithEditor(main, KeyId(12), [&](Kelvrin_DlgComposite& e) {
            CReportCtrl& list = e.EventList();
            ASSERT_EQ(list.GetItemCount(), 2);
            const MacroKeyEvent first = Event(e, 0);
            const uint16_t picker = KeyCodeToPickerIndex(first.keyCode);
            ASSERT_LT(picker, 105);

            // The same key again changes nothing.
            ASSERT_TRUE(Pick(e, 0, 0, 0));
            EXPECT_EQ(Event(e, 0).keyCode, first.keyCode);
            EXPECT_FALSE(e.IsDirty());

            // The next entry of the picker.
            ASSERT_TRUE(Pick(e, 0, 0, 1));
            const auto next = static_cast<uint16_t>(picker + 1);
            EXPECT_EQ(Event(e, 0).keyCode, PickerIndexToKeyCode(next));
            EXPECT_EQ(list.GetItemText(0, 0), GetKeyNameByPickerIndex(next));
            EXPECT_EQ(Event(e, 0).delay, first.delay);
            EXPECT_TRUE(e.IsDirty());

            // The action: the same arrow leaves it, the other one changes it.
            e.SetDirty(FALSE);
            ASSERT_EQ(Event(e, 0).action, 0);
            ASSERT_TRUE(Pick(e, 0, 1, 0));
            EXPECT_EQ(Event(e, 0).action, 0);
            EXPECT_FALSE(e.IsDirty());
            ASSERT_TRUE(Pick(e, 0, 1, 1));
            EXPECT_EQ(Event(e, 0).action, 1);
            EXPECT_EQ(list.GetItemText(0, 1), u"  ↑");
            EXPECT_TRUE(e.IsDirty());
            EXPECT_EQ(Event(e, 1).action, 1) << "the other row keeps its action";
            EXPECT_TRUE(boxes.Calls().empty());
        }));
    });
}

}  // namespace
