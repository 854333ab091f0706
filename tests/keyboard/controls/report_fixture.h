#pragma once
// A report list of three columns (left, centred, right aligned) on a parent that records the
// list's messages, with clicks on cell rectangles and keys as the window system delivers
// them.

#include "keyboard/controls/report_ctrl.h"
#include "keyboard/platform/window/window_qt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

struct ReportMessage {
    UINT msg;
    WPARAM w;
    LPARAM l;
    friend bool operator==(const ReportMessage&, const ReportMessage&) = default;
};

class ReportParent : public CWnd {
public:
    std::vector<ReportMessage> seen;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_REPORT_CHECK || msg == WM_REPORT_EDITED)
            seen.push_back(ReportMessage{msg, w, l});
        return CWnd::WindowProc(msg, w, l);
    }
};

// The rows the check callback was called for.
inline std::vector<int> g_checkCalls;
inline void RecordCheck(int row, CReportCtrl*) {
    g_checkCalls.push_back(row);
}

// Exposes the reflected custom draw for colour checks.
class ProbeReport : public CReportCtrl {
public:
    // The colours custom draw gives a cell (CLR_DEFAULT where the list keeps its own).
    std::pair<COLORREF, COLORREF> CellColours(int row, int column) {
        NMLVCUSTOMDRAW cd;
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        cd.iSubItem = column;
        LRESULT result = CDRF_DODEFAULT;
        OnCustomDraw(&cd.nmcd.hdr, &result);
        return {cd.clrText, cd.clrTextBk};
    }
};

struct ReportFixture {
    ReportParent parent;
    ProbeReport list;

    explicit ReportFixture(int rows = 4) {
        g_checkCalls.clear();
        parent.CreateEx(0, u"", WS_POPUP, Rect{100, 100, 500, 420}, nullptr, 0);
        const Rect r{10, 10, 310, 250};
        list.Create(&parent, 1019, &r, 0);
        list.InsertReportColumn(0, u"Key", LVCFMT_LEFT, 90, 0);
        list.InsertReportColumn(1, u"Action", LVCFMT_CENTER, 90, 1);
        list.InsertReportColumn(2, u"Delay", LVCFMT_RIGHT, 90, 2);
        for (int i = 0; i < rows; ++i)
            AddRow(i);
        list.SetCheckCallback(&RecordCheck);
        parent.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void AddRow(int i) {
        const std::u16string n(1, static_cast<char16_t>(u'0' + i));
        list.InsertRow(i, (u"key" + n).c_str());
        list.SetCellText(i, 1, (u"act" + n).c_str());
        list.SetCellText(i, 2, (u"1" + n + u"0").c_str());
        list.SetRowData(i, 100 + static_cast<DWORD_PTR>(i));
    }

    std::vector<int> Rows(int mask) const {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if ((list.GetItemStateFlags(i) & mask) == mask)
                rows.push_back(i);
        return rows;
    }
    std::vector<std::u16string> Column(int column) const {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    std::vector<DWORD_PTR> Data() const {
        std::vector<DWORD_PTR> data;
        for (int i = 0; i < list.GetItemCount(); ++i)
            data.push_back(list.GetRowData(i));
        return data;
    }

    QWidget* Viewport() const {
        return WidgetOf(list.GetSafeHwnd())->findChild<QAbstractItemView*>()->viewport();
    }
    QPoint ToViewport(Point p) const {
        return Viewport()->mapFrom(WidgetOf(list.GetSafeHwnd()), QPoint(p.x, p.y));
    }
    Point CellPoint(int row, int column) const {
        Rect r;
        list.GetSubItemRect(row, column, LVIR_LABEL, r);
        return Point{r.left + 20, (r.top + r.bottom) / 2};
    }
    Point CheckBox(int row) const {
        Rect r;
        list.GetSubItemRect(row, 0, LVIR_BOUNDS, r);
        return Point{r.left + 8, (r.top + r.bottom) / 2};
    }
    void Click(Point p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Viewport(), button, Qt::NoModifier, ToViewport(p));
    }
    void ClickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        Click(CellPoint(row, column), button);
    }
    // The second press of a double click, which arrives as a double-click event only.
    void SecondClickAsDouble(Point p) {
        const QPoint v = ToViewport(p);
        QMouseEvent e(QEvent::MouseButtonDblClick, v, Viewport()->mapToGlobal(v), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &e);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, v);
    }
    // A key as the window system delivers it: to the window, then the focused widget.
    void Key(Qt::Key key) { QTest::keyClick(WidgetOf(parent.GetSafeHwnd())->windowHandle(), key); }
    void Type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(WidgetOf(parent.GetSafeHwnd())->windowHandle(), c.toLatin1());
    }
    QLineEdit* EditorLine() const {
        QWidget* w = WidgetOf(list.GetEditor()->GetSafeHwnd());
        return w ? w->findChild<QLineEdit*>() : nullptr;
    }
    bool EditorShowing() const {
        return list.GetEditor()->IsWindow() && (list.GetEditor()->GetStyle() & WS_VISIBLE);
    }
};
