// The report-view list: default processing of presses, double clicks and keys, hit tests and
// cell rectangles, check-box styles, columns and cells, scroll requests as messages,
// per-sub-item custom draw, and holding back updates.
#include "keyboard/platform/window/list_ctrl.h"

#include "keyboard/platform/window/update_lock.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class TestList : public CListCtrl {
public:
    bool dropScroll = false;
    std::vector<UINT> scrollCodes;
    std::vector<DWORD> stages;
    COLORREF subItemBack = CLR_DEFAULT;  // given to column 1 of row 0

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_VSCROLL) {
            scrollCodes.push_back(LOWORD(w));
            if (dropScroll)
                return 0;
        }
        return CListCtrl::WindowProc(msg, w, l);
    }

protected:
    void OnCustomDraw(NMHDR* nmhdr, LRESULT* result) override {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nmhdr);
        stages.push_back(cd->nmcd.dwDrawStage);
        if (cd->nmcd.dwDrawStage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            *result = CDRF_NOTIFYSUBITEMDRAW;
            return;
        }
        if (cd->nmcd.dwItemSpec == 0 && cd->iSubItem == 1)
            cd->clrTextBk = subItemBack;
    }
};

struct Fixture {
    RecordingWnd parent;
    TestList list;
    explicit Fixture(int rows = 5, DWORD style = LVS_REPORT | WS_VISIBLE) {
        MakeTopLevel(parent, Rect{100, 100, 500, 400});
        list.Create(style, Rect{10, 10, 310, 210}, &parent, 77);
        list.InsertColumn(0, u"Key", LVCFMT_LEFT, 90);
        list.InsertColumn(1, u"Action", LVCFMT_CENTER, 90);
        list.InsertColumn(2, u"Delay", LVCFMT_RIGHT, 90);
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(i,
                            (u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i))).c_str());
            list.SetItemText(i, 1, u"down");
        }
        parent.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    QAbstractItemView* Table() const {
        return WidgetOf(list.GetSafeHwnd())->findChild<QAbstractItemView*>();
    }
    QWidget* Viewport() const { return Table()->viewport(); }
    // The list client point as a point of the table's viewport.
    QPoint ToViewport(Point p) const {
        return Viewport()->mapFrom(WidgetOf(list.GetSafeHwnd()), QPoint(p.x, p.y));
    }
    Point CellCentre(int row, int column) const {
        Rect r;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, r);
        if (column == 0)
            r.right = r.left + list.GetColumnWidth(0);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    Point CheckBox(int row) const {
        Rect r;
        list.GetSubItemRect(row, 0, LVIR_BOUNDS, r);
        return Point{r.left + 8, (r.top + r.bottom) / 2};
    }
    void Click(Point p, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Viewport(), button, mods, ToViewport(p));
    }
    void DoubleClick(Point p) {
        // The second press of a double click arrives as a double-click event only.
        Click(p);
        QMouseEvent e(QEvent::MouseButtonDblClick, ToViewport(p),
                      Viewport()->mapToGlobal(ToViewport(p)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &e);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, ToViewport(p));
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED))
                rows.push_back(i);
        return rows;
    }
    int Focused() const {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_FOCUSED))
                return i;
        return -1;
    }
};

TEST(ListCtrl, PressesSelectFocusAndToggleChecksAsANativeListDoes) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> act;
        std::vector<int> selected;
        int focused;
        std::vector<int> checked;
    };
    const Case cases[] = {
        {"a press selects the row alone and focuses it",
         [](Fixture& f) {
             f.Click(f.CellCentre(1, 0));
             f.Click(f.CellCentre(3, 2));
         },
         {3},
         3,
         {}},
        {"Ctrl adds a row to the selection",
         [](Fixture& f) {
             f.Click(f.CellCentre(1, 0));
             f.Click(f.CellCentre(3, 1), Qt::ControlModifier);
         },
         {1, 3},
         3,
         {}},
        {"with LVS_SINGLESEL Ctrl selects the row alone",
         [](Fixture& f) {
             f.list.ModifyStyle(0, LVS_SINGLESEL);
             f.Click(f.CellCentre(1, 0));
             f.Click(f.CellCentre(3, 1), Qt::ControlModifier);
         },
         {3},
         3,
         {}},
        {"Shift selects the range from the focused row",
         [](Fixture& f) {
             f.Click(f.CellCentre(1, 0));
             f.Click(f.CellCentre(3, 1), Qt::ShiftModifier);
         },
         {1, 2, 3},
         3,
         {}},
        {"a press on no row clears the selection",
         [](Fixture& f) {
             f.Click(f.CellCentre(1, 0));
             Rect r;
             f.list.GetSubItemRect(4, 1, LVIR_BOUNDS, r);
             f.Click(Point{r.left + 5, r.bottom + 20});
         },
         {},
         1,
         {}},
        {"a press on the check box toggles it and selects the row",
         [](Fixture& f) { f.Click(f.CheckBox(2)); },
         {2},
         2,
         {2}},
        {"a double click on the check box is a second toggle",
         [](Fixture& f) { f.DoubleClick(f.CheckBox(2)); },
         {2},
         2,
         {}},
        {"a double click on the label toggles nothing",
         [](Fixture& f) { f.DoubleClick(f.CellCentre(2, 1)); },
         {2},
         2,
         {}},
        {"a right press on the check box selects without toggling",
         [](Fixture& f) { f.Click(f.CheckBox(4), Qt::NoModifier, Qt::RightButton); },
         {4},
         4,
         {}},
        {"Space toggles the focused row",
         [](Fixture& f) {
             f.Click(f.CellCentre(0, 1));
             QTest::keyClick(WidgetOf(f.list.GetSafeHwnd()), Qt::Key_Space);
         },
         {0},
         0,
         {0}},
        {"Down moves the focus and the selection",
         [](Fixture& f) {
             f.Click(f.CellCentre(1, 1));
             QTest::keyClick(WidgetOf(f.list.GetSafeHwnd()), Qt::Key_Down);
         },
         {2},
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        c.act(f);
        EXPECT_EQ(f.Selected(), c.selected);
        EXPECT_EQ(f.Focused(), c.focused);
        std::vector<int> checked;
        for (int i = 0; i < f.list.GetItemCount(); ++i)
            if (f.list.GetCheck(i))
                checked.push_back(i);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(ListCtrl, HitTestsAndLabelRectanglesLeaveOutCheckBoxAndImage) {
    Fixture f;
    CImageList images;
    images.Create(16, 16);
    f.list.SetImageList(&images, LVSIL_SMALL);
    f.list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES);
    QApplication::processEvents();

    Rect row0, label0, label1, bounds1;
    ASSERT_TRUE(f.list.GetSubItemRect(1, 0, LVIR_BOUNDS, row0));
    ASSERT_TRUE(f.list.GetSubItemRect(1, 0, LVIR_LABEL, label0));
    ASSERT_TRUE(f.list.GetSubItemRect(1, 1, LVIR_LABEL, label1));
    ASSERT_TRUE(f.list.GetSubItemRect(1, 1, LVIR_BOUNDS, bounds1));
    EXPECT_EQ(row0.Width(), 270);  // column 0's bounds are the whole row
    EXPECT_EQ(label0.left, row0.left + 16 + 16);
    EXPECT_EQ(label0.right, row0.left + 90);
    EXPECT_EQ(label1, bounds1);  // other columns: the whole cell
    EXPECT_EQ(label1.left, row0.left + 90);
    EXPECT_FALSE(f.list.GetSubItemRect(5, 0, LVIR_LABEL, label0));
    EXPECT_FALSE(f.list.GetSubItemRect(0, 3, LVIR_LABEL, label0));

    struct Case {
        const char* what;
        Point p;
        int item, subItem;
        UINT flags;
    };
    const Case cases[] = {
        {"check box", Point{row0.left + 5, row0.top + 4}, 1, 0, LVHT_ONITEMSTATEICON},
        {"image", Point{row0.left + 20, row0.top + 4}, 1, 0, LVHT_ONITEMICON},
        {"label", Point{row0.left + 40, row0.top + 4}, 1, 0, LVHT_ONITEMLABEL},
        {"third column", Point{row0.left + 200, row0.top + 4}, 1, 2, LVHT_ONITEMLABEL},
        {"right of the columns", Point{row0.left + 280, row0.top + 4}, 1, -1, LVHT_ONITEMLABEL},
        {"header", Point{row0.left + 40, 2}, -1, -1, LVHT_NOWHERE},
        {"below the rows", Point{row0.left + 40, row0.bottom + 5 * row0.Height()}, -1, -1,
         LVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LVHITTESTINFO hit;
        hit.pt = c.p;
        EXPECT_EQ(f.list.SubItemHitTest(&hit), c.item);
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.iSubItem, c.subItem);
        EXPECT_EQ(hit.flags, c.flags);
    }
    f.list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST(ListCtrl, CheckBoxStyleGivesAndTakesStateImages) {
    Fixture f(2);
    EXPECT_EQ(f.list.GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
    f.list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_EQ(f.list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(f.list.GetItemState(f.list.InsertItem(2, u"new"), LVIS_STATEIMAGEMASK),
              INDEXTOSTATEIMAGEMASK(1));
    f.list.SetCheck(1);
    EXPECT_TRUE(f.list.GetCheck(1));
    f.list.SetExtendedStyle(0);
    EXPECT_FALSE(f.list.GetCheck(1));
    EXPECT_EQ(f.list.GetItemState(1, LVIS_STATEIMAGEMASK), 0u);
}

TEST(ListCtrl, FocusBelongsToOneRowAndDataStaysWithItsRow) {
    Fixture f(3);
    f.list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    f.list.SetItemState(2, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    EXPECT_EQ(f.Focused(), 2);
    f.list.SetItemData(2, 0xBEEF);
    f.list.DeleteItem(0);
    EXPECT_EQ(f.list.GetItemData(1), 0xBEEFu);
    EXPECT_EQ(f.list.GetItemText(1, 0), u"row2");
    EXPECT_EQ(f.list.GetItemData(2), 0u);
    EXPECT_FALSE(f.list.SetItemText(1, 3, u"x"));
    EXPECT_EQ(f.list.InsertItem(99, u"end"), 2);
    EXPECT_EQ(f.list.InsertItem(-1, u"x"), -1);
}

TEST(ListCtrl, ColumnsShiftTheCellsOfEveryRow) {
    RecordingWnd parent;
    MakeTopLevel(parent);
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, Rect{0, 0, 200, 100}, &parent, 1));
    list.InsertItem(0, u"before any column");
    EXPECT_EQ(list.InsertColumn(0, u"A", LVCFMT_LEFT, 50), 0);
    EXPECT_EQ(list.GetItemText(0, 0), u"before any column");
    EXPECT_EQ(list.InsertColumn(5, u"B", LVCFMT_LEFT, 50), 1);
    list.SetItemText(0, 1, u"b");
    EXPECT_EQ(list.InsertColumn(1, u"mid", LVCFMT_RIGHT, 50), 1);
    EXPECT_EQ(list.GetItemText(0, 1), u"");
    EXPECT_EQ(list.GetItemText(0, 2), u"b");
    HDITEM h;
    h.mask = HDI_FORMAT | HDI_TEXT;
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItem(1, &h));
    EXPECT_EQ(h.fmt, HDF_RIGHT);
    EXPECT_EQ(h.text, u"mid");
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.GetItemText(0, 1), u"b");
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
}

TEST(ListCtrl, HeaderButtonsAndHiddenHeader) {
    Fixture f(1);
    CHeaderCtrl* header = f.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->GetStyle() & HDS_BUTTONS);
    header->ModifyStyle(HDS_BUTTONS, 0);
    EXPECT_FALSE(header->GetStyle() & HDS_BUTTONS);

    Fixture bare(1, LVS_REPORT | WS_VISIBLE | LVS_NOCOLUMNHEADER);
    Rect r;
    bare.list.GetSubItemRect(0, 0, LVIR_BOUNDS, r);
    EXPECT_EQ(r.top, 0);  // the first row starts at the top
    EXPECT_FALSE(bare.list.GetHeaderCtrl()->GetStyle() & WS_VISIBLE);
}

// A heading wider than its column breaks at its spaces into lines that fit, and the header
// grows to show them; a heading still cut, and a cell whose text is elided, tell the whole text
// as their tooltips.
TEST(ListCtrl, LongHeadingsBreakIntoLinesAndElidedCellsTellTheirText) {
    Fixture f(2);
    auto* table = static_cast<QTableView*>(f.Table());
    QHeaderView* header = table->horizontalHeader();
    QAbstractItemModel* model = table->model();
    const int oneLine = header->height();
    f.list.SetItemText(0, 2, u"a delay text far wider than its column");
    f.list.SetColumnWidth(2, 40);
    QApplication::processEvents();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Delay"))
        << "one word stays whole";
    f.list.InsertColumn(3, u"Delay (ms) of it", LVCFMT_LEFT, 50);
    QApplication::processEvents();
    const QString lines = model->headerData(3, Qt::Horizontal).toString();
    EXPECT_EQ(lines.split(QLatin1Char('\n')).size(), 3) << lines.toStdString();
    EXPECT_EQ(QString(lines).replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("Delay (ms) of it"));
    const QFontMetrics fm(header->font());
    for (const QString& line : lines.split(QLatin1Char('\n')))
        EXPECT_LE(fm.horizontalAdvance(line), 50) << line.toStdString();
    EXPECT_FALSE(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid())
        << "every line shows whole";
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Key"));
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // A word wider than its column stays whole, and the tooltip tells the heading.
    f.list.InsertColumn(4, u"Unbreakableheading", LVCFMT_LEFT, 40);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(),
              QStringLiteral("Unbreakableheading"));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Unbreakableheading"));
    f.list.DeleteColumn(4);
    EXPECT_GE(header->height(), oneLine + fm.lineSpacing()) << "the header shows the lines";
    f.list.SetColumnWidth(3, 200);
    QApplication::processEvents();
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Delay (ms) of it"));
    EXPECT_EQ(header->height(), oneLine) << "one line again";

    // A tooltip hides after a delay: a marker shown first stays when the cell shows none.
    const auto tooltipOf = [&](int row, int column) {
        const QRect cell = table->visualRect(model->index(row, column));
        const QPoint at = f.Viewport()->mapToGlobal(cell.center());
        const QString marker = QStringLiteral("marker");
        QToolTip::showText(at, marker, f.Viewport());
        QHelpEvent help(QEvent::ToolTip, cell.center(), at);
        QApplication::sendEvent(f.Viewport(), &help);
        const QString shown = QToolTip::text() == marker ? QString() : QToolTip::text();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_EQ(tooltipOf(0, 2), QStringLiteral("a delay text far wider than its column"));
    EXPECT_EQ(tooltipOf(0, 1), QString()) << "a text that fits has no tooltip";
    EXPECT_EQ(tooltipOf(1, 0), QString());
}

TEST(ListCtrl, ScrollRequestsPassTheWindowProcedureAndCanBeDropped) {
    Fixture f(40);
    QScrollBar* bar = static_cast<QAbstractScrollArea*>(f.Table())->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.list.GetTopIndex(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int afterPage = f.list.GetTopIndex();
    EXPECT_GT(afterPage, 2);
    EXPECT_EQ(f.list.scrollCodes, (std::vector<UINT>{SB_LINEDOWN, SB_PAGEDOWN}));

    f.list.dropScroll = true;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(f.list.GetTopIndex(), afterPage);

    // A wheel notch is three line requests; a dropped one ends the turn.
    f.list.scrollCodes.clear();
    const QPoint at = f.ToViewport(f.CellCentre(2, 1));
    QWheelEvent down(at, f.Viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Viewport(), &down);
    EXPECT_EQ(f.list.scrollCodes, (std::vector<UINT>{SB_LINEDOWN}));
    EXPECT_EQ(f.list.GetTopIndex(), afterPage);
    f.list.dropScroll = false;
    f.list.scrollCodes.clear();
    QApplication::sendEvent(f.Viewport(), &down);
    EXPECT_EQ(f.list.scrollCodes, (std::vector<UINT>(3, SB_LINEDOWN)));
    EXPECT_EQ(f.list.GetTopIndex(), afterPage + 3);
}

TEST(ListCtrl, CustomDrawColoursEachSubItem) {
    Fixture f(2);
    f.list.subItemBack = RGB(200, 10, 10);
    f.list.stages.clear();
    f.list.RedrawWindow();
    const QImage shot = f.Viewport()->grab().toImage();
    ASSERT_FALSE(f.list.stages.empty());
    EXPECT_EQ(f.list.stages.front(), CDDS_PREPAINT);
    EXPECT_NE(
        std::find(f.list.stages.begin(), f.list.stages.end(), CDDS_ITEMPREPAINT | CDDS_SUBITEM),
        f.list.stages.end());
    auto pixel = [&](int row, int column) {
        Rect r;
        f.list.GetSubItemRect(row, column, LVIR_LABEL, r);
        const QPoint p = f.ToViewport(Point{r.left + 1, r.top + 2});
        return shot.pixelColor(p * f.Viewport()->devicePixelRatioF());
    };
    EXPECT_EQ(pixel(0, 1), QColor(200, 10, 10));
    EXPECT_EQ(pixel(0, 2), QColor(255, 255, 255));
    EXPECT_EQ(pixel(1, 1), QColor(255, 255, 255));
}

TEST(ListCtrl, UpdateLockIsHeldByOneWindowAtATime) {
    Fixture a(1), b(1);
    QWidget* wa = WidgetOf(a.list.GetSafeHwnd());
    EXPECT_TRUE(LockWindowUpdate(a.list.GetSafeHwnd()));
    EXPECT_FALSE(wa->updatesEnabled());
    EXPECT_FALSE(LockWindowUpdate(b.list.GetSafeHwnd()));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_TRUE(wa->updatesEnabled());
    EXPECT_TRUE(LockWindowUpdate(b.list.GetSafeHwnd()));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

TEST(ListCtrl, OperationsFailWithoutAWindow) {
    CListCtrl list;
    EXPECT_EQ(list.InsertColumn(0, u"A"), -1);
    EXPECT_EQ(list.InsertItem(0, u"x"), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetHeaderCtrl(), nullptr);
    RecordingWnd parent;
    MakeTopLevel(parent);
    ASSERT_TRUE(list.Create(LVS_REPORT, Rect{0, 0, 100, 100}, &parent, 1));
    list.InsertItem(0, u"x");
    list.DestroyWindow();
    EXPECT_EQ(list.GetItemCount(), 0);
    ASSERT_TRUE(list.Create(LVS_REPORT, Rect{0, 0, 100, 100}, &parent, 1));
    EXPECT_EQ(list.GetItemCount(), 0);  // a new window starts empty
}

}  // namespace
