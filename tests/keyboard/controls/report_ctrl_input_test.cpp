// The report list under the mouse and the keyboard: real clicks on cell rectangles open and
// commit the in-place editor and check rows under the single-check rule; Enter, Esc, Tab
// and Space; scrolling cancels an edit; the owner's own editor ends through the list.
#include "tests/keyboard/controls/report_fixture.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(ReportInput, AFirstClickSelectsASecondOpensTheEditorOnTheClickedCell) {
    ReportFixture f;
    f.list.EnableCellEdit(TRUE);
    f.ClickCell(1, 2);
    EXPECT_EQ(f.Rows(REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED), (std::vector<int>{1}));
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_FALSE(f.EditorShowing());

    f.ClickCell(1, 2);
    EXPECT_EQ(f.list.GetEditRow(), 1);
    EXPECT_EQ(f.list.GetEditColumn(), 2);
    ASSERT_TRUE(f.EditorShowing());
    Rect cell, box;
    f.list.GetSubItemRect(1, 2, LVIR_LABEL, cell);
    f.list.GetEditor()->GetWindowRect(&box);
    f.list.ScreenToClient(&box);
    EXPECT_EQ(box, cell);
    EXPECT_EQ(f.list.GetEditor()->GetWindowText(), u"110");
    EXPECT_EQ(f.EditorLine()->selectedText(), QString("110"));
    EXPECT_EQ(f.EditorLine()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(CWnd::GetFocus(), f.list.GetEditor());
    EXPECT_EQ(f.list.GetEditor()->GetLimitText(), 100u);
    EXPECT_TRUE(f.parent.seen.empty());

    // The second press of a double click opens it as well.
    ReportFixture g;
    g.list.EnableCellEdit(TRUE);
    g.ClickCell(2, 1);
    g.SecondClickAsDouble(g.CellPoint(2, 1));
    EXPECT_EQ(g.list.GetEditRow(), 2);
    EXPECT_EQ(g.list.GetEditColumn(), 1);
}

TEST(ReportInput, ClicksThatNeverOpenTheEditor) {
    struct Case {
        const char* what;
        std::function<void(ReportFixture&)> act;
    };
    const Case cases[] = {
        {"editing not allowed",
         [](ReportFixture& f) {
             f.list.EnableCellEdit(FALSE);
             f.ClickCell(1, 1);
             f.ClickCell(1, 1);
         }},
        {"a right click on a selected row",
         [](ReportFixture& f) {
             f.ClickCell(1, 1);
             f.ClickCell(1, 1, Qt::RightButton);
         }},
        {"a middle click on a selected row",
         [](ReportFixture& f) {
             f.ClickCell(1, 1);
             f.ClickCell(1, 1, Qt::MiddleButton);
         }},
        {"a click on another row",
         [](ReportFixture& f) {
             f.ClickCell(1, 1);
             f.ClickCell(2, 1);
         }},
        {"a click right of the columns",
         [](ReportFixture& f) {
             f.ClickCell(1, 1);
             Rect r;
             f.list.GetSubItemRect(1, 2, LVIR_BOUNDS, r);
             f.Click(Point{r.right + 5, r.top + 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f;
        f.list.EnableCellEdit(TRUE);
        c.act(f);
        EXPECT_EQ(f.list.GetEditRow(), -1);
        EXPECT_FALSE(f.EditorShowing());
    }
}

TEST(ReportInput, AClickWithTheEditorOpenOnlyCommitsIt) {
    ReportFixture f;
    f.list.EnableCellEdit(TRUE);
    f.ClickCell(1, 2);
    f.ClickCell(1, 2);
    ASSERT_TRUE(f.EditorShowing());
    f.Type("55");
    f.ClickCell(1, 0);  // on the same, selected and focused, row
    EXPECT_EQ(f.list.GetItemText(1, 2), u"55");
    EXPECT_EQ(f.parent.seen, (std::vector<ReportMessage>{{WM_REPORT_EDITED, 1, 2}}));
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_FALSE(f.EditorShowing());
    f.ClickCell(1, 0);  // the next click opens again
    EXPECT_EQ(f.list.GetEditColumn(), 0);
    EXPECT_EQ(f.EditorLine()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(ReportInput, CheckClicksInModeTwoLeaveAtMostOneCheckedRowAndTellTheParent) {
    ReportFixture f;
    f.list.SetCheckboxMode(2);
    f.list.SetItemStateFlags(0, REPORT_ROW_CHECKED);
    f.list.EnableCellEdit(TRUE);
    g_checkCalls.clear();

    f.Click(f.CheckBox(2));
    EXPECT_EQ(f.Rows(REPORT_ROW_CHECKED), (std::vector<int>{2}));
    EXPECT_EQ(f.Rows(REPORT_ROW_SELECTED), (std::vector<int>{2}));
    EXPECT_EQ(f.Rows(REPORT_ROW_FOCUSED), (std::vector<int>{2}));
    EXPECT_EQ(f.parent.seen, (std::vector<ReportMessage>{{WM_REPORT_CHECK, 2, WM_LBUTTONDOWN}}));
    EXPECT_FALSE(g_checkCalls.empty());

    // The only checked box: none is left checked, and the parent hears of it.
    f.parent.seen.clear();
    f.Click(f.CheckBox(2));
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    EXPECT_EQ(f.parent.seen, (std::vector<ReportMessage>{{WM_REPORT_CHECK, 2, WM_LBUTTONDOWN}}));
    EXPECT_EQ(f.list.GetEditRow(), -1);  // a check change never opens the editor

    // The second press of a double click on a box toggles it back.
    f.parent.seen.clear();
    f.Click(f.CheckBox(3));
    f.SecondClickAsDouble(f.CheckBox(3));
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    EXPECT_EQ(f.parent.seen, (std::vector<ReportMessage>{{WM_REPORT_CHECK, 3, WM_LBUTTONDOWN},
                                                         {WM_REPORT_CHECK, 3, WM_LBUTTONDBLCLK}}));

    // Clicks that change no check send nothing.
    f.parent.seen.clear();
    f.ClickCell(1, 1);
    f.Click(f.CheckBox(1), Qt::RightButton);
    f.SecondClickAsDouble(f.CellPoint(0, 2));
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    EXPECT_TRUE(f.parent.seen.empty());
    EXPECT_FALSE(f.list.OnCheckClick(1, FALSE, FALSE, WM_LBUTTONDOWN));
    EXPECT_FALSE(f.list.OnCheckClick(9, FALSE, TRUE, WM_LBUTTONDOWN));
}

TEST(ReportInput, ChecksInModeZeroOrOneTakeNoPartInTheRule) {
    ReportFixture f;  // mode 1 at construction: no check boxes
    f.Click(f.CheckBox(1));
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    EXPECT_TRUE(f.parent.seen.empty());
    f.list.SetCheckboxMode(0);
    EXPECT_FALSE(f.list.OnCheckClick(1, FALSE, TRUE, WM_LBUTTONDOWN));
}

TEST(ReportInput, KeysEndTheEditAndSpaceNeverToggles) {
    struct Case {
        const char* what;
        Qt::Key key;
        const char* typed;
        std::u16string cell;
        bool sent;
        int editRow;
    };
    const Case cases[] = {
        {"Esc restores nothing and sends nothing", Qt::Key_Escape, "77", u"120", false, -1},
        {"Enter unchanged sends nothing", Qt::Key_Return, "", u"120", false, -1},
        {"Enter changed commits", Qt::Key_Return, "77", u"77", true, -1},
        {"Tab is swallowed", Qt::Key_Tab, "77", u"120", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f;
        f.list.EnableCellEdit(TRUE);
        ASSERT_TRUE(f.list.BeginCellEdit(2, 2));
        f.Type(c.typed);
        f.Key(c.key);
        EXPECT_EQ(f.list.GetItemText(2, 2), c.cell);
        EXPECT_EQ(f.list.GetEditRow(), c.editRow);
        EXPECT_EQ(f.parent.seen.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(f.EditorShowing(), c.editRow != -1);
    }

    ReportFixture f;
    f.list.SetCheckboxMode(2);
    f.ClickCell(1, 1);
    f.Key(Qt::Key_Space);
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    f.Key(Qt::Key_Down);  // other keys still move the focus
    EXPECT_EQ(f.Rows(REPORT_ROW_FOCUSED), (std::vector<int>{2}));
}

// Begin-edit callbacks that give the edit box an extra style.
BOOL BeginNumeric(HWND, CReportCtrl*, int* extra) {
    *extra = ES_NUMBER;
    return TRUE;
}

TEST(ReportInput, TheEditBoxTakesAHundredCharactersAndItsCreationStyle) {
    ReportFixture f;
    f.list.EnableCellEdit(TRUE);
    f.list.SetEditCallbacks(&BeginNumeric, nullptr);
    ASSERT_TRUE(f.list.BeginCellEdit(0, 2));
    EXPECT_TRUE(f.list.GetEditor()->GetStyle() & ES_NUMBER);
    f.Type("4a2b");
    EXPECT_EQ(f.list.GetEditor()->GetWindowText(), u"42");
    f.Type(QString(120, '9'));
    EXPECT_EQ(f.list.GetEditor()->GetWindowText().size(), 100u);
    f.list.EndCellEdit(FALSE);

    // The extra style comes only with a new box: the same alignment keeps the old one.
    f.list.SetEditCallbacks(nullptr, nullptr);
    ASSERT_TRUE(f.list.BeginCellEdit(1, 2));
    EXPECT_TRUE(f.list.GetEditor()->GetStyle() & ES_NUMBER);
    f.list.EndCellEdit(FALSE);
    // Another alignment makes a new box, without it.
    ASSERT_TRUE(f.list.BeginCellEdit(1, 1));
    EXPECT_FALSE(f.list.GetEditor()->GetStyle() & ES_NUMBER);
    EXPECT_TRUE(f.list.GetEditor()->GetStyle() & ES_CENTER);
    f.Type(QString("x") + QString(120, 'y'));
    EXPECT_EQ(f.list.GetEditor()->GetWindowText().size(), 100u);
}

TEST(ReportInput, TheEditBoxMovesRightOfACellImage) {
    ReportFixture f;
    CImageList images;
    images.Create(16, 16);
    CBitmap b;
    b.CreateBitmap32(16, 16);
    images.Add(b.GetSafeHandle());
    f.list.SetImageList(&images, LVSIL_SMALL);
    LVITEM it;
    it.mask = LVIF_IMAGE;
    it.iItem = 1;
    it.iImage = 0;
    for (int column : {0, 1}) {
        it.iSubItem = column;
        f.list.SetItem(&it);
    }
    f.list.EnableCellEdit(TRUE);
    for (int column : {0, 1, 2}) {
        SCOPED_TRACE(column);
        ASSERT_TRUE(f.list.BeginCellEdit(1, column));
        Rect cell, box;
        f.list.GetSubItemRect(1, column, LVIR_LABEL, cell);
        f.list.GetEditor()->GetWindowRect(&box);
        f.list.ScreenToClient(&box);
        EXPECT_EQ(box.left, cell.left + (column == 1 ? 16 : 0));
        EXPECT_EQ(box.right, cell.right);
        f.list.EndCellEdit(FALSE);
    }
    f.list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST(ReportInput, AVerticalScrollWhileEditingCancelsTheEditAndDoesNotScroll) {
    ReportFixture f(40);
    f.list.EnableCellEdit(TRUE);
    QScrollBar* bar =
        static_cast<QAbstractScrollArea*>(f.Viewport()->parentWidget())->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    ASSERT_TRUE(f.list.BeginCellEdit(1, 2));
    f.Type("99");
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.list.GetTopIndex(), 0);
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_FALSE(f.EditorShowing());
    EXPECT_EQ(f.list.GetItemText(1, 2), u"110");
    EXPECT_TRUE(f.parent.seen.empty());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.list.GetTopIndex(), 1);

    // The wheel is a vertical scroll too.
    ASSERT_TRUE(f.list.BeginCellEdit(5, 2));
    const QPoint at = f.ToViewport(f.CellPoint(6, 1));
    QWheelEvent wheel(at, f.Viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Viewport(), &wheel);
    EXPECT_EQ(f.list.GetTopIndex(), 1);
    EXPECT_EQ(f.list.GetEditRow(), -1);
}

// The owner's own editor: an edit box that the owner lays over the cell, as a child of the
// list, ended through the end-edit callback.
CEdit* g_ownerEditor = nullptr;
std::vector<BOOL> g_ownerEnds;
BOOL OwnerBegin(HWND, CReportCtrl* list, int*) {
    Rect r;
    list->GetSubItemRect(list->GetEditRow(), list->GetEditColumn(), LVIR_LABEL, r);
    g_ownerEditor->Create(WS_VISIBLE | ES_AUTOHSCROLL, r, list, 55);
    g_ownerEditor->SetWindowText(list->GetItemText(list->GetEditRow(), list->GetEditColumn()));
    g_ownerEditor->SetFocus();
    return FALSE;
}
BOOL OwnerEnd(HWND, CReportCtrl* list, BOOL commit, int* result) {
    g_ownerEnds.push_back(commit);
    if (g_ownerEditor->IsWindow()) {
        if (commit)
            list->SetItemText(list->GetEditRow(), list->GetEditColumn(),
                              g_ownerEditor->GetWindowText().c_str());
        g_ownerEditor->DestroyWindow();
    }
    *result = 0;
    return FALSE;
}

TEST(ReportInput, EnterInTheOwnersEditorEndsTheEditItsDecliningBeginLeftRecorded) {
    CEdit owner;
    g_ownerEditor = &owner;
    g_ownerEnds.clear();
    ReportFixture f;
    f.list.EnableCellEdit(TRUE);
    f.list.SetEditCallbacks(&OwnerBegin, &OwnerEnd);
    f.ClickCell(2, 0);
    f.ClickCell(2, 0);
    EXPECT_EQ(f.list.GetEditRow(), 2);
    EXPECT_EQ(f.list.GetEditColumn(), 0);
    ASSERT_TRUE(owner.IsWindow());
    EXPECT_FALSE(f.EditorShowing());
    g_ownerEnds.clear();
    f.Type("z");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(g_ownerEnds, (std::vector<BOOL>{TRUE}));
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_EQ(f.list.GetItemText(2, 0), u"key2z");
    EXPECT_FALSE(owner.IsWindow());

    // A drop-down editor ends the edit by posting an Enter key-down to the list.
    f.ClickCell(1, 0);
    f.ClickCell(1, 0);
    ASSERT_EQ(f.list.GetEditRow(), 1);
    g_ownerEnds.clear();
    f.list.PostMessage(WM_KEYDOWN, VK_RETURN, 0x401C0001);
    EXPECT_TRUE(PumpUntil([&] { return f.list.GetEditRow() == -1; }));
    EXPECT_EQ(g_ownerEnds, (std::vector<BOOL>{TRUE}));
    g_ownerEditor = nullptr;
}

}  // namespace
