// The report list's rows, cells and row states: forced styles, records kept in step with the
// columns, deleting and moving rows, cell colours, state masks and commands, the check mode
// and the end of a cell edit.
#include "keyboard/platform/window/dialog.h"
#include "tests/keyboard/controls/report_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ReportCtrl, StylesAreForcedWhetherCreatedOrBoundFromATemplate) {
    ReportParent parent;
    parent.CreateEx(0, u"", WS_POPUP, Rect{0, 0, 300, 200}, nullptr, 0);
    CReportCtrl made;
    ASSERT_TRUE(made.Create(&parent, 5, nullptr, LVS_SMALLICON | LVS_EDITLABELS | LVS_NOSCROLL));
    Rect r;
    made.GetClientRect(&r);
    EXPECT_EQ(r, (Rect{0, 0, 300, 200}));  // no rectangle: the parent's client area
    CReportCtrl orphan;
    EXPECT_FALSE(orphan.Create(nullptr, 6, nullptr, 0));

    DialogTemplate t;
    t.id = 3124;
    t.width = 300;
    t.height = 200;
    t.items = {
        {1019, DialogItemKind::Custom, Rect{0, 0, 200, 100}, LVS_NOSCROLL | LVS_EDITLABELS, u""}};
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(3124) {}
        CReportCtrl list;
        DWORD style = 0, exStyle = 0;
        void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1019, list); }
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            style = list.GetStyle();
            exStyle = list.GetExtendedStyle();
            EndDialog(IDOK);
            return TRUE;
        }
    } dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);

    for (CWnd* w : {static_cast<CWnd*>(&made), static_cast<CWnd*>(nullptr)}) {
        const DWORD style = w ? made.GetStyle() : dlg.style;
        const DWORD ex = w ? made.GetExtendedStyle() : dlg.exStyle;
        SCOPED_TRACE(w ? "created" : "bound");
        EXPECT_EQ(style & 0x50300001u, 0x50300001u);
        EXPECT_EQ(style & 0x2202u, 0u);
        EXPECT_EQ(ex, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    }
    made.SetGridLines(TRUE);
    EXPECT_EQ(made.GetExtendedStyle(),
              LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    made.SetExtendedStyle(0);
    EXPECT_EQ(made.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

TEST(ReportCtrl, HeaderButtonsNeedAHeader) {
    ReportFixture f(1);
    EXPECT_TRUE(f.list.SetHeaderButtons(FALSE));
    EXPECT_FALSE(f.list.GetHeaderCtrl()->GetStyle() & HDS_BUTTONS);
    EXPECT_TRUE(f.list.SetHeaderButtons(TRUE));
    EXPECT_TRUE(f.list.GetHeaderCtrl()->GetStyle() & HDS_BUTTONS);
    f.list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
    EXPECT_FALSE(f.list.SetHeaderButtons(FALSE));
    EXPECT_TRUE(f.list.GetHeaderCtrl()->GetStyle() & HDS_BUTTONS);
}

TEST(ReportCtrl, DeleteRowSelectsANeighbour) {
    struct Case {
        const char* what;
        int rows, row;
        BOOL neighbour, result;
        std::vector<std::u16string> left;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"last row: the one before", 3, 2, TRUE, TRUE, {u"key0", u"key1"}, {1}},
        {"middle row: the next one", 3, 1, TRUE, TRUE, {u"key0", u"key2"}, {1}},
        {"only row: nothing", 1, 0, TRUE, TRUE, {}, {}},
        {"without neighbour", 3, 0, FALSE, TRUE, {u"key1", u"key2"}, {}},
        {"row out of range", 3, 3, TRUE, FALSE, {u"key0", u"key1", u"key2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f(c.rows);
        EXPECT_EQ(f.list.DeleteRow(c.row, c.neighbour), c.result);
        EXPECT_EQ(f.Column(0), c.left);
        EXPECT_EQ(f.Rows(REPORT_ROW_SELECTED), c.selected);
    }
    ReportFixture f(3);
    f.list.SetItemStateFlags(0, REPORT_ROW_SELECTED);
    f.list.DeleteRow(2, TRUE);  // selecting keeps other selections
    EXPECT_EQ(f.Rows(REPORT_ROW_SELECTED), (std::vector<int>{0, 1}));
}

TEST(ReportCtrl, MovesClampTheTargetAndCarryTheRowWhole) {
    struct Case {
        const char* what;
        std::function<int(CReportCtrl&)> move;
        int result;
        std::vector<std::u16string> keys;
    };
    const std::vector<std::u16string> same{u"key0", u"key1", u"key2", u"key3"};
    const Case cases[] = {
        {"last row to the bottom", [](CReportCtrl& l) { return l.MoveRowToBottom(3); }, 3, same},
        {"row 0 up by 3", [](CReportCtrl& l) { return l.MoveRowUp(0, 3); }, 0, same},
        {"row 0 up by 0", [](CReportCtrl& l) { return l.MoveRowUp(0, 0); }, 0, same},
        {"last row to the top",
         [](CReportCtrl& l) { return l.MoveRowToTop(3); },
         0,
         {u"key3", u"key0", u"key1", u"key2"}},
        {"row 1 down far",
         [](CReportCtrl& l) { return l.MoveRowDown(1, 100); },
         3,
         {u"key0", u"key2", u"key3", u"key1"}},
        {"row 2 up by one",
         [](CReportCtrl& l) { return l.MoveRowUp(2, 1); },
         1,
         {u"key0", u"key2", u"key1", u"key3"}},
        {"row outside", [](CReportCtrl& l) { return l.MoveRow(4, 0); }, -1, same},
        {"negative row", [](CReportCtrl& l) { return l.MoveRow(-1, 0); }, -1, same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f(4);
        f.list.SetCellBkColor(3, 1, RGB(1, 2, 3), FALSE);
        f.list.SetItemStateFlags(3, REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED);
        g_checkCalls.clear();
        EXPECT_EQ(c.move(f.list), c.result);
        EXPECT_EQ(f.Column(0), c.keys);
        // Every cell, the data word, the colours and the state travel with the row.
        for (int i = 0; i < 4; ++i) {
            const std::u16string key = f.list.GetItemText(i, 0);
            const int was = key[3] - u'0';
            EXPECT_EQ(f.list.GetItemText(i, 2), u"1" + key.substr(3) + u"0");
            EXPECT_EQ(f.list.GetRowData(i), 100u + static_cast<DWORD_PTR>(was));
            EXPECT_EQ(f.list.CellColours(i, 1).second,
                      was == 3 ? RGB(1, 2, 3) : GetSysColor(COLOR_WINDOW));
            EXPECT_EQ((f.list.GetItemStateFlags(i) & REPORT_ROW_SELECTED) != 0, was == 3);
        }
        const bool moved = c.keys != same;
        EXPECT_EQ(g_checkCalls.size(), moved ? 1u : 0u);
    }
}

TEST(ReportCtrl, ACheckedRowMovedInModeTwoStaysTheOnlyCheckedOne) {
    ReportFixture f(4);
    f.list.SetCheckboxMode(2);
    f.list.SetItemStateFlags(2, REPORT_ROW_CHECKED);
    g_checkCalls.clear();
    EXPECT_EQ(f.list.MoveRowToTop(2), 0);
    EXPECT_EQ(f.Rows(REPORT_ROW_CHECKED), (std::vector<int>{0}));
    EXPECT_EQ(f.list.GetItemText(0, 0), u"key2");
    EXPECT_EQ(g_checkCalls, (std::vector<int>{0}));
}

TEST(ReportCtrl, CellBackColoursForOneCellRowColumnOrAll) {
    struct Case {
        const char* what;
        int row, column;
        std::vector<std::vector<bool>> marked;  // [row][column]
    };
    const Case cases[] = {
        {"one cell", 1, 2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"a row", 1, -1, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
        {"a column", 7, 0, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        {"all", -1, 3, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
    };
    const COLORREF mark = RGB(10, 200, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f(3);
        f.list.SetCellBkColor(c.row, c.column, mark, TRUE);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(f.list.CellColours(r, col).second,
                          c.marked[r][col] ? mark : GetSysColor(COLOR_WINDOW));
        f.list.SetCellBkColor(-1, -1, static_cast<COLORREF>(-1), TRUE);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(f.list.CellColours(r, col),
                          std::make_pair(GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)));
    }
}

TEST(ReportCtrl, ColoursAreDrawnAndRowsWithoutRecordKeepTheListColours) {
    ReportFixture f(2);
    f.list.InsertItem(2, u"no record");
    f.list.SetCellBkColor(-1, 1, RGB(200, 20, 20), FALSE);
    EXPECT_EQ(f.list.CellColours(2, 1), std::make_pair(CLR_DEFAULT, CLR_DEFAULT));
    EXPECT_EQ(f.list.GetRowData(2), 0u);
    f.list.SetRowData(2, 9);
    EXPECT_EQ(f.list.GetItemData(2), 0u);
    f.list.RedrawWindow();
    const QImage shot = f.Viewport()->grab().toImage();
    auto pixel = [&](int row) {
        Rect r;
        f.list.GetSubItemRect(row, 1, LVIR_LABEL, r);
        return shot.pixelColor(f.ToViewport(Point{r.left + 1, r.top + 2}));
    };
    EXPECT_EQ(pixel(0), QColor(200, 20, 20));
    EXPECT_EQ(pixel(1), QColor(200, 20, 20));
    EXPECT_EQ(pixel(2), QColor(255, 255, 255));
}

TEST(ReportCtrl, InsertedColumnsKeepEveryRecordInStep) {
    ReportFixture f(2);
    f.list.SetCellBkColor(0, 1, RGB(5, 5, 5), FALSE);
    EXPECT_EQ(f.list.InsertReportColumn(1, u"new", LVCFMT_LEFT, 40, 3), 1);
    EXPECT_EQ(f.list.CellColours(0, 1).second, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(f.list.CellColours(0, 2).second, RGB(5, 5, 5));
    EXPECT_EQ(f.list.CellColours(0, 3).second, GetSysColor(COLOR_WINDOW));
    f.list.SetCellBkColor(1, 3, RGB(6, 6, 6), FALSE);
    EXPECT_EQ(f.list.CellColours(1, 3).second, RGB(6, 6, 6));
    EXPECT_EQ(f.list.GetItemText(0, 2), u"act0");
    EXPECT_EQ(f.list.InsertReportColumn(-1, u"bad", LVCFMT_LEFT, 40, 0), -1);
}

TEST(ReportCtrl, StateMasksCountAndFind) {
    ReportFixture f(4);
    f.list.SetCheckboxMode(0);
    f.list.SetItemStateFlags(0, REPORT_ROW_SELECTED | REPORT_ROW_CHECKED);
    f.list.SetItemStateFlags(1, REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED);
    f.list.SetItemStateFlags(2, REPORT_ROW_CHECKED);
    EXPECT_EQ(f.list.GetItemStateFlags(0), 2 | 8 | 64);
    EXPECT_EQ(f.list.GetItemStateFlags(1), 2 | 16 | 32);
    EXPECT_EQ(f.list.GetItemStateFlags(3), 4 | 16 | 64);
    EXPECT_EQ(f.list.GetItemStateFlags(4), 0);
    struct Case {
        int mask, count;
    };
    const Case cases[] = {{1, 4},      {1 | 2, 4}, {2 | 8, 1}, {2, 2}, {8, 2},
                          {4 | 16, 1}, {32, 1},    {2 | 4, 0}, {0, 0}, {128, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(f.list.CountItemsByState(c.mask), c.count);
    }
    EXPECT_EQ(f.list.FindNextItemByState(2, -1), 0);
    EXPECT_EQ(f.list.FindNextItemByState(2, -7), 0);
    EXPECT_EQ(f.list.FindNextItemByState(2, 0), 1);
    EXPECT_EQ(f.list.FindNextItemByState(2, 1), -1);
    EXPECT_EQ(f.list.FindNextItemByState(0, -1), -1);
    EXPECT_EQ(f.list.FindNextItemByState(1, 2), 3);
}

TEST(ReportCtrl, StateCommandsRunInOrderWithTheCheckCallback) {
    ReportFixture f(3);
    EXPECT_FALSE(f.list.SetItemStateFlags(0, 0));
    EXPECT_FALSE(f.list.SetItemStateFlags(3, REPORT_ROW_SELECTED));
    EXPECT_TRUE(f.list.SetItemStateFlags(0, REPORT_ROW_CHECKED | REPORT_ROW_FOCUSED));
    EXPECT_EQ(g_checkCalls, (std::vector<int>{0}));
    EXPECT_TRUE(f.list.SetItemStateFlags(0, REPORT_ROW_UNCHECKED | REPORT_ROW_UNFOCUSED));
    EXPECT_EQ(f.list.GetItemStateFlags(0), 4 | 16 | 64);
    EXPECT_EQ(g_checkCalls, (std::vector<int>{0, 0}));

    // Mode 2: checking a row unchecks the others without their callbacks.
    f.list.SetCheckboxMode(2);
    f.list.SetItemStateFlags(0, REPORT_ROW_CHECKED);
    g_checkCalls.clear();
    f.list.SetItemStateFlags(2, REPORT_ROW_CHECKED);
    EXPECT_EQ(f.Rows(REPORT_ROW_CHECKED), (std::vector<int>{2}));
    EXPECT_EQ(g_checkCalls, (std::vector<int>{2}));

    EXPECT_EQ(f.list.SetStateFlagsForItems(1, REPORT_ROW_SELECTED), 3);
    EXPECT_EQ(f.list.SetStateFlagsForItems(REPORT_ROW_SELECTED | REPORT_ROW_UNCHECKED,
                                           REPORT_ROW_UNSELECTED),
              2);
    EXPECT_EQ(f.Rows(REPORT_ROW_SELECTED), (std::vector<int>{2}));
    EXPECT_EQ(f.list.SetStateFlagsForItems(0, REPORT_ROW_SELECTED), 0);
    EXPECT_EQ(f.list.SetStateFlagsForItems(1, 0), 0);
}

TEST(ReportCtrl, CheckModeTwoClearsEveryCheck) {
    ReportFixture f(4);
    f.list.SetCheckboxMode(0);
    f.list.SetItemStateFlags(0, REPORT_ROW_CHECKED);
    f.list.SetItemStateFlags(2, REPORT_ROW_CHECKED);
    EXPECT_EQ(f.Rows(REPORT_ROW_CHECKED), (std::vector<int>{0, 2}));
    EXPECT_FALSE(f.list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    f.list.SetCheckboxMode(2);
    EXPECT_TRUE(f.Rows(REPORT_ROW_CHECKED).empty());
    EXPECT_TRUE(f.list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    EXPECT_EQ(f.list.GetCheckboxMode(), 2);
}

TEST(ReportCtrl, DeletingByStateFreesTheRecordsAndDropsAnOpenEdit) {
    ReportFixture f(4);
    f.list.SetItemStateFlags(1, REPORT_ROW_SELECTED);
    f.list.SetItemStateFlags(3, REPORT_ROW_SELECTED);
    EXPECT_EQ(f.list.DeleteRowsByState(0), 0);
    EXPECT_EQ(f.list.DeleteRowsByState(REPORT_ROW_SELECTED), 2);
    EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"key0", u"key2"}));
    EXPECT_EQ(f.Data(), (std::vector<DWORD_PTR>{100, 102}));

    f.list.EnableCellEdit(TRUE);
    ASSERT_TRUE(f.list.BeginCellEdit(0, 2));
    f.list.GetEditor()->SetWindowText(u"999");
    EXPECT_EQ(f.list.DeleteRowsByState(REPORT_ROW_ANY), 2);
    EXPECT_EQ(f.list.GetItemCount(), 0);
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_TRUE(f.parent.seen.empty());
    EXPECT_TRUE(WidgetOf(f.list.GetSafeHwnd())->updatesEnabled());
}

// Rows inserted together are the rows that InsertRow, SetCellText and SetRowData give one by
// one: texts, data words, states (check boxes on) and colours, in the same places.
TEST(ReportCtrl, RowsInsertedTogetherAreTheRowsInsertedOneByOne) {
    struct Row {
        std::vector<std::u16string> texts;
        DWORD_PTR data;
    };
    const std::vector<Row> rows = {
        {{u"a", u"b", u"c"}, 7},
        {{u"d"}, 8},                    // the other cells stay empty
        {{u"e", u"f", u"g", u"h"}, 9},  // no fourth column: "h" is left out
    };
    for (int at : {0, 2, 3, 50}) {
        SCOPED_TRACE(at);
        ReportFixture together(3), alone(3);
        for (ReportFixture* f : {&together, &alone})
            f->list.SetCheckboxMode(2);
        std::vector<LVROW> batch;
        for (const Row& r : rows)
            batch.push_back(LVROW{r.texts, static_cast<LPARAM>(r.data)});
        const int first = together.list.InsertRows(at, batch);
        int expected = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row =
                alone.list.InsertRow(at + static_cast<int>(i), rows[i].texts[0].c_str());
            for (int c = 1; c < static_cast<int>(rows[i].texts.size()); ++c)
                alone.list.SetCellText(row, c, rows[i].texts[static_cast<size_t>(c)].c_str());
            alone.list.SetRowData(row, rows[i].data);
            if (i == 0)
                expected = row;
        }
        EXPECT_EQ(first, expected);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(together.Column(c), alone.Column(c)) << "column " << c;
        EXPECT_EQ(together.Data(), alone.Data());
        ASSERT_EQ(together.list.GetItemCount(), 6);
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(together.list.GetItemStateFlags(r), alone.list.GetItemStateFlags(r)) << r;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(together.list.CellColours(r, c), alone.list.CellColours(r, c)) << r;
        }
    }
}

TEST(ReportCtrl, NoRowsOrANegativeRowInsertNothing) {
    ReportFixture f(2);
    EXPECT_EQ(f.list.InsertRows(0, {}), -1);
    EXPECT_EQ(f.list.InsertRows(-1, {LVROW{{u"x"}, 1}}), -1);
    EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"key0", u"key1"}));
    EXPECT_EQ(f.Data(), (std::vector<DWORD_PTR>{100, 101}));
}

TEST(ReportCtrl, OutOfRangeRowsAndColumnsChangeNothing) {
    ReportFixture f(2);
    f.list.EnableCellEdit(TRUE);
    EXPECT_FALSE(f.list.SetCellText(2, 0, u"x"));
    EXPECT_FALSE(f.list.SetCellText(0, 3, u"x"));
    EXPECT_EQ(f.list.InsertRow(-1, u"x"), -1);
    EXPECT_EQ(f.list.GetRowData(5), 0u);
    EXPECT_FALSE(f.list.BeginCellEdit(0, 3));
    EXPECT_FALSE(f.list.BeginCellEdit(2, 0));
    EXPECT_EQ(f.list.GetEditRow(), -1);
    EXPECT_EQ(f.list.InsertRow(50, u"appended"), 2);
    EXPECT_EQ(f.list.GetRowData(2), 0u);
    EXPECT_EQ(f.list.CellColours(2, 2).second, GetSysColor(COLOR_WINDOW));
}

// End-edit callbacks for the table below.
int g_endCalls = 0;
BOOL EndDeclinesWithOne(HWND, CReportCtrl*, BOOL, int* result) {
    ++g_endCalls;
    *result = 1;
    return FALSE;
}
BOOL EndLetsTheListFinish(HWND, CReportCtrl*, BOOL, int*) {
    ++g_endCalls;
    return TRUE;
}
BOOL ValidatorDoubles(HWND editor, CReportCtrl*) {
    CWnd* box = CWnd::FromHandle(editor);
    box->SetWindowText(box->GetWindowText() + box->GetWindowText());
    return TRUE;
}
BOOL ValidatorRefuses(HWND, CReportCtrl*) {
    return FALSE;
}
BOOL BeginDeclines(HWND, CReportCtrl*, int*) {
    return FALSE;
}

TEST(ReportCtrl, EndCellEditStoresOnlyAChangedCommittedText) {
    struct Case {
        const char* what;
        std::u16string typed;
        BOOL commit;
        ReportEditValidateFn validator;
        ReportEditEndFn end;
        BOOL result;
        std::u16string cell;
        bool sent;
        bool editorShowing;
    };
    const Case cases[] = {
        {"unchanged text", u"120", TRUE, nullptr, nullptr, FALSE, u"120", false, false},
        {"changed text", u"55", TRUE, nullptr, nullptr, TRUE, u"55", true, false},
        {"a trailing space counts as a change", u"120 ", TRUE, nullptr, nullptr, TRUE, u"120 ",
         true, false},
        {"changed without commit", u"55", FALSE, nullptr, nullptr, FALSE, u"120", false, false},
        {"validator rewrites", u"7", TRUE, &ValidatorDoubles, nullptr, TRUE, u"77", true, false},
        {"validator refuses", u"7", TRUE, &ValidatorRefuses, nullptr, TRUE, u"120", false, false},
        {"end callback finishes itself with 1", u"7", TRUE, nullptr, &EndDeclinesWithOne, 1, u"120",
         false, true},
        {"end callback lets the list finish", u"7", TRUE, nullptr, &EndLetsTheListFinish, TRUE,
         u"7", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f(3);
        f.list.EnableCellEdit(TRUE);
        f.list.SetEditValidator(c.validator);
        ASSERT_TRUE(f.list.BeginCellEdit(2, 2));
        f.list.SetEditCallbacks(nullptr, c.end);
        EXPECT_EQ(f.list.GetItemText(2, 2), u"120");
        f.list.GetEditor()->SetWindowText(c.typed);
        g_endCalls = 0;
        EXPECT_EQ(f.list.EndCellEdit(c.commit), c.result);
        EXPECT_EQ(f.list.GetItemText(2, 2), c.cell);
        EXPECT_EQ(f.list.GetEditRow(), -1);
        EXPECT_EQ(f.list.GetEditColumn(), -1);
        EXPECT_EQ(f.EditorShowing(), c.editorShowing);
        EXPECT_EQ(g_endCalls, c.end ? 1 : 0);
        const std::vector<ReportMessage> sent{{WM_REPORT_EDITED, 2, 2}};
        EXPECT_EQ(f.parent.seen, c.sent ? sent : std::vector<ReportMessage>{});
    }
}

TEST(ReportCtrl, AHiddenEditBoxNeverOverwritesTheCellItWasNotShownFor) {
    // The box keeps the text of an earlier edit; a declined begin leaves it hidden.
    ReportFixture f(3);
    f.list.EnableCellEdit(TRUE);
    ASSERT_TRUE(f.list.BeginCellEdit(0, 2));
    f.list.GetEditor()->SetWindowText(u"stale");
    f.list.EndCellEdit(FALSE);
    f.list.SetEditCallbacks(&BeginDeclines, nullptr);
    ASSERT_TRUE(f.list.BeginCellEdit(1, 2));
    EXPECT_EQ(f.list.GetEditRow(), 1);
    EXPECT_FALSE(f.EditorShowing());
    EXPECT_FALSE(f.list.EndCellEdit(TRUE));
    EXPECT_EQ(f.list.GetItemText(1, 2), u"110");
    EXPECT_TRUE(f.parent.seen.empty());
}

TEST(ReportCtrl, RowAndModeChangesCommitAnOpenEditFirst) {
    struct Case {
        const char* what;
        std::function<void(CReportCtrl&)> change;
        bool committed;
    };
    const Case cases[] = {
        {"insert a row", [](CReportCtrl& l) { l.InsertRow(0, u"new"); }, true},
        {"insert rows",
         [](CReportCtrl& l) {
             l.InsertRows(0, {LVROW{{u"new"}, 7}});
         },
         true},
        {"set another cell", [](CReportCtrl& l) { l.SetCellText(0, 0, u"x"); }, true},
        {"insert a column", [](CReportCtrl& l) { l.InsertReportColumn(3, u"c", 0, 20, 3); }, true},
        {"check mode", [](CReportCtrl& l) { l.SetCheckboxMode(2); }, true},
        {"editing off", [](CReportCtrl& l) { l.EnableCellEdit(FALSE); }, true},
        {"move another row", [](CReportCtrl& l) { l.MoveRowToTop(2); }, true},
        {"delete another row", [](CReportCtrl& l) { l.DeleteRow(0, FALSE); }, true},
        {"delete the edit row", [](CReportCtrl& l) { l.DeleteRow(1, FALSE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f(3);
        f.list.EnableCellEdit(TRUE);
        ASSERT_TRUE(f.list.BeginCellEdit(1, 2));
        f.list.GetEditor()->SetWindowText(u"42");
        c.change(f.list);
        EXPECT_EQ(f.list.GetEditRow(), -1);
        EXPECT_EQ(f.parent.seen.size(), c.committed ? 1u : 0u);
    }
}

TEST(ReportCtrl, DestroyingTheWindowFreesTheRecordsAndTheEditor) {
    ReportFixture f(3);
    f.list.EnableCellEdit(TRUE);
    ASSERT_TRUE(f.list.BeginCellEdit(0, 1));
    ASSERT_TRUE(f.list.GetEditor()->IsWindow());
    f.list.DestroyWindow();
    EXPECT_FALSE(f.list.GetEditor()->IsWindow());
    EXPECT_EQ(f.list.GetRowData(0), 0u);
    // The object builds a new list on a new window.
    const Rect r{0, 0, 200, 100};
    ASSERT_TRUE(f.list.Create(&f.parent, 1019, &r, 0));
    f.list.InsertReportColumn(0, u"Key", LVCFMT_LEFT, 90, 0);
    EXPECT_EQ(f.list.InsertRow(0, u"again"), 0);
    f.list.SetRowData(0, 7);
    EXPECT_EQ(f.list.GetRowData(0), 7u);
}

}  // namespace
