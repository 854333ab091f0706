#pragma once
// Finds the texts that a window's controls cut: every shown control of the window and of its
// child windows, measured with QFontMetrics in the font it draws with against the room its
// rectangle gives the text. Labels and image-button captions, combo boxes (every entry, as any
// may be the chosen one), edits, and report lists (the header and every cell; a cell the list
// elides must offer its whole text as a tooltip). GUI thread.
#include "keyboard/controls/png_button.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolTip>

#include <set>
#include <string>
#include <vector>

struct CutText {
    std::string window;  // the window's name and the control's id
    QString text;
    int need = 0;  // the text's width (or height, for a wrapped label)
    int room = 0;
};

inline std::ostream& operator<<(std::ostream& os, const CutText& c) {
    return os << c.window << " \"" << c.text.toStdString() << "\" needs " << c.need << " px of "
              << c.room;
}

class TextFitCheck {
public:
    // Walks the window's shown controls; name tells the window in the faults.
    void Walk(CWnd& window, const std::string& name) {
        if (WindowRecord* rec = FindWindowRecord(window.GetSafeHwnd()))
            for (HWND child : rec->children)
                Control(child, name);
    }

    const std::vector<CutText>& Cuts() const { return cuts_; }
    int Measured() const { return measured_; }

private:
    // A cut is listed once, at the first state of its window that shows it.
    void Cut(const std::string& where, const QString& text, int need, int room) {
        const std::string window = where.substr(0, where.find(','));
        const std::string key = window + "|" + text.toStdString() + "|" + std::to_string(need) +
                                "|" + std::to_string(room);
        if (seen_.insert(key).second)
            cuts_.push_back(CutText{where, text, need, room});
    }
    void Fits(const std::string& where, const QString& text, int need, int room) {
        ++measured_;
        if (need > room)
            Cut(where, text, need, room);
    }

    void Control(HWND hwnd, const std::string& name) {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        QWidget* widget = WidgetOf(hwnd);
        if (!wnd || !widget || !(wnd->GetStyle() & WS_VISIBLE))
            return;
        const std::string where = name + " " + std::to_string(wnd->GetDlgCtrlID());
        if (auto* combo = widget->findChild<QComboBox*>()) {
            ComboBox(*combo, where);
            return;
        }
        if (auto* table = widget->findChild<QTableView*>()) {
            Table(*table, where);
            return;
        }
        if (auto* edit = widget->findChild<QLineEdit*>()) {
            Edit(*edit, edit->text(), where);
            return;
        }
        const QString text = QString::fromStdU16String(wnd->GetWindowText());
        Rect rc;
        wnd->GetClientRect(&rc);
        if (auto* button = dynamic_cast<CPngButton*>(wnd)) {
            if (button->HasCaption() && !button->IsCaptionRotated() && !text.isEmpty()) {
                CClientDC dc(button);
                CFont font;
                font.CreateFontIndirect(button->CaptionLogFont(dc.GetDeviceCaps(LOGPIXELSY)));
                const QFontMetrics fm(QtFontOf(font.GetSafeHandle()));
                Fits(where, text, fm.horizontalAdvance(text), rc.Width());
                Fits(where, text, fm.height(), rc.Height());
            }
        } else if (dynamic_cast<CStatic*>(wnd) && !text.isEmpty()) {
            const DWORD type = wnd->GetStyle() & SS_TYPEMASK;
            if (type != SS_BITMAP && type != SS_ICON)
                Label(*wnd, text, rc, where);
        }
        if (WindowRecord* rec = FindWindowRecord(hwnd))
            for (HWND child : rec->children)
                Control(child, name);
    }

    // A label draws one line (SS_CENTERIMAGE) or breaks its text at the spaces.
    void Label(CWnd& wnd, const QString& text, const Rect& rc, const std::string& where) {
        const QFontMetrics fm(QtFontOf(wnd.GetFontHandle()));
        if (wnd.GetStyle() & SS_CENTERIMAGE) {
            Fits(where, text, fm.horizontalAdvance(text), rc.Width());
            Fits(where, text, fm.height(), rc.Height());
            return;
        }
        const QRect bounds =
            fm.boundingRect(QRect(0, 0, rc.Width(), rc.Height()), Qt::TextWordWrap, text);
        Fits(where, text, bounds.width(), rc.Width());
        Fits(where + " (lines)", text, bounds.height(), rc.Height());
    }

    // Every entry against the field that shows the chosen one.
    void ComboBox(QComboBox& combo, const std::string& where) {
        QStyleOptionComboBox opt;
        opt.initFrom(&combo);
        opt.editable = combo.isEditable();
        opt.frame = combo.hasFrame();
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, &combo);
        const QFontMetrics fm(combo.font());
        // The style draws the chosen entry one pixel in from each side of the field; an editable
        // field's text has the line edit's margins.
        const int room = field.width() - (combo.isEditable() ? 4 : 2);
        for (int i = 0; i < combo.count(); ++i)
            Fits(where, combo.itemText(i), fm.horizontalAdvance(combo.itemText(i)), room);
    }

    void Edit(QLineEdit& edit, const QString& text, const std::string& where) {
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(&edit);
        opt.rect = edit.rect();
        opt.lineWidth = edit.hasFrame()
                            ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit)
                            : 0;
        const QRect contents =
            edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
        const QMargins margins = edit.textMargins();
        const int room = contents.width() - margins.left() - margins.right() - 4;
        Fits(where, text, QFontMetrics(edit.font()).horizontalAdvance(text), room);
    }

    // The header's sections and every cell; a cell that does not fit must say its whole text
    // in its tooltip.
    void Table(QTableView& table, const std::string& where) {
        QHeaderView* header = table.horizontalHeader();
        QAbstractItemModel* model = table.model();
        if (!model)
            return;
        if (header->isVisible()) {
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const QFontMetrics fm(header->font());
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString text = model->headerData(c, Qt::Horizontal).toString();
                const QRect lines = fm.boundingRect(QRect(), 0, text);
                Fits(where + " header", text, lines.width(), header->sectionSize(c) - 2 * margin);
                Fits(where + " header (lines)", text, lines.height(), header->height());
            }
        }
        const QFontMetrics fm(table.font());
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                // The list draws a cell's text three pixels in from each side.
                const int room = table.columnWidth(c) - 6;
                ++measured_;
                if (fm.horizontalAdvance(text) <= room)
                    continue;
                if (CellTooltip(table, index) != text)
                    Cut(where + " cell without its tooltip", text, fm.horizontalAdvance(text),
                        room);
            }
    }

    // The tooltip the list shows over the cell, or "" when it shows none. A tooltip hides after
    // a delay: a marker shown first stays when the cell shows none.
    static QString CellTooltip(QTableView& table, const QModelIndex& index) {
        table.scrollTo(index);
        const QRect cell = table.visualRect(index);
        if (cell.isEmpty())
            return {};
        const QPoint at = table.viewport()->mapToGlobal(cell.center());
        const QString marker = QStringLiteral("\x01marker");
        QToolTip::showText(at, marker, table.viewport());
        QHelpEvent help(QEvent::ToolTip, cell.center(), at);
        QApplication::sendEvent(table.viewport(), &help);
        const QString shown = QToolTip::text() == marker ? QString() : QToolTip::text();
        QToolTip::hideText();
        return shown;
    }

    std::vector<CutText> cuts_;
    std::set<std::string> seen_;
    int measured_ = 0;
};
