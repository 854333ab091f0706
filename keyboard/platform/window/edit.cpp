// The edit box on a Qt line edit inside the box's window.
#include "keyboard/platform/window/edit.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

constexpr UINT kMostText = 0x7FFFFFFE;

// Accepts an edit when it adds nothing the box refuses: only digits for ES_NUMBER, no
// growth beyond the limit, and without ES_AUTOHSCROLL no growth beyond the box's width.
class EditRules : public QValidator {
public:
    // The rules ask the window for its style: the box's object may be gone before the line
    // edit is.
    EditRules(QLineEdit* edit, HWND box, UINT limit)
        : QValidator(edit), edit_(edit), box_(box), limit_(limit) {
        // The line edit holds the new text while it asks; the text before is kept here.
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { before_ = text; });
    }
    void SetLimit(UINT limit) { limit_ = limit; }
    // Text the program sets is taken as it is.
    void SetText(const QString& text) {
        setting_ = true;
        edit_->setText(text);
        setting_ = false;
    }
    State validate(QString& input, int&) const override {
        if (setting_)
            return Acceptable;
        const QString& old = before_;
        const WindowRecord* rec = FindWindowRecord(box_);
        if (!rec)
            return Acceptable;
        const DWORD style = rec->style;
        if (input.size() <= old.size() && !(style & ES_NUMBER))
            return Acceptable;
        int prefix = 0;
        while (prefix < old.size() && prefix < input.size() && old[prefix] == input[prefix])
            ++prefix;
        int suffix = 0;
        while (suffix < old.size() - prefix && suffix < input.size() - prefix &&
               old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        if (style & ES_NUMBER) {
            for (QChar c : input.mid(prefix, input.size() - prefix - suffix)) {
                if (c < u'0' || c > u'9')
                    return Invalid;
            }
        }
        if (input.size() <= old.size())
            return Acceptable;
        if (static_cast<UINT>(input.size()) > limit_)
            return Invalid;
        if (!(style & ES_AUTOHSCROLL)) {
            const QRect room = edit_->contentsRect().adjusted(4, 0, -4, 0);
            if (QFontMetrics(edit_->font()).horizontalAdvance(input) > room.width())
                return Invalid;
        }
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    HWND box_;
    UINT limit_;
    QString before_;
    bool setting_ = false;
};

EditRules* RulesOf(QLineEdit* edit) {
    return const_cast<EditRules*>(dynamic_cast<const EditRules*>(edit->validator()));
}

QLineEdit* LineEditOf(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    return w ? w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Qt::Alignment AlignmentOf(DWORD style) {
    if (style & ES_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (style & ES_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QLineEdit* BuildLineEdit(HWND self, UINT limit);

// A box made hidden gets its line edit when it is first shown or used: most never are. The
// placeholder holds the place in the window's focus chain that the line edit would have had.
class PendingLineEdit : public QWidget {
public:
    PendingLineEdit(QWidget* host, HWND box, UINT limit) : QWidget(host), box_(box), limit_(limit) {
        setObjectName(QStringLiteral("pending_line_edit"));
        // Qt orders only widgets that take the focus; hidden and disabled, this one never does.
        setFocusPolicy(Qt::TabFocus);
        setEnabled(false);
        setAttribute(Qt::WA_DontShowOnScreen);
        hide();
        host->installEventFilter(this);
    }
    void SetLimit(UINT limit) { limit_ = limit; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            BuildLineEdit(box_, limit_);
        return false;
    }

private:
    HWND box_;
    UINT limit_;
};

PendingLineEdit* PendingOf(HWND hwnd) {
    QWidget* w = WidgetOf(hwnd);
    return w ? w->findChild<PendingLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The box's line edit, made now if it waited; null when the window is gone.
QLineEdit* BuildLineEdit(HWND self, UINT limit) {
    WindowRecord* rec = FindWindowRecord(self);
    if (!rec)
        return nullptr;
    if (QLineEdit* built = LineEditOf(self))
        return built;
    QWidget* host = rec->widget;
    PendingLineEdit* pending = PendingOf(self);
    auto* edit = new QLineEdit(host);
    edit->setFrame(rec->style & WS_BORDER);
    edit->setAlignment(AlignmentOf(rec->style));
    edit->setMaxLength(32767);
    edit->setReadOnly(rec->style & ES_READONLY);
    auto* rules = new EditRules(edit, self, limit);
    edit->setValidator(rules);
    edit->setFont(QtFontOf(rec->font));
    rules->SetText(ToQString(rec->text));
    edit->setGeometry(0, 0, host->width(), host->height());
    if (pending) {
        QWidget::setTabOrder(pending, edit);
        host->removeEventFilter(pending);
        pending->deleteLater();
    }
    const bool focused = host->hasFocus();
    host->setFocusProxy(edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [self](const QString& text) {
        if (WindowRecord* r = FindWindowRecord(self))
            r->text = FromQString(text);
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [self](const QString&) {
        WindowRecord* r = FindWindowRecord(self);
        if (r && r->child) {
            ::SendMessage(r->parent, WM_COMMAND, MAKEWPARAM(r->id, EN_CHANGE),
                          reinterpret_cast<LPARAM>(self));
        }
    });
    edit->show();
    if (focused)
        edit->setFocus();
    return edit;
}

}  // namespace

BOOL CEdit::Create(DWORD style, const Rect& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"", style | WS_CHILD, rect, parent, id);
}

void CEdit::PreSubclassWindow() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || LineEditOf(m_hWnd) || PendingOf(m_hWnd))
        return;
    limit_ = 30000;
    if (!(rec->style & WS_VISIBLE)) {
        new PendingLineEdit(rec->widget, m_hWnd, limit_);
        return;
    }
    BuildLineEdit(m_hWnd, limit_);
}

QLineEdit* CEdit::LineEdit() {
    if (QLineEdit* edit = LineEditOf(m_hWnd))
        return edit;
    return PendingOf(m_hWnd) ? BuildLineEdit(m_hWnd, limit_) : nullptr;
}

void CEdit::SetFont(CFont* font, BOOL redraw) {
    CWnd::SetFont(font, redraw);
    if (QLineEdit* edit = LineEditOf(m_hWnd))
        edit->setFont(QtFontOf(GetFontHandle()));
}

void CEdit::SetFont(HFONT font, BOOL redraw) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    rec->font = font;
    if (QLineEdit* edit = LineEditOf(m_hWnd))
        edit->setFont(QtFontOf(font));
    if (redraw)
        Invalidate();
}

void CEdit::SetLimitText(UINT limit) {
    limit_ = limit == 0 ? kMostText : limit;
    if (QLineEdit* edit = LineEditOf(m_hWnd))
        RulesOf(edit)->SetLimit(limit_);
    else if (PendingLineEdit* pending = PendingOf(m_hWnd))
        pending->SetLimit(limit_);
}

void CEdit::SetSel(int start, int end) {
    QLineEdit* edit = LineEdit();
    if (!edit)
        return;
    if (start < 0) {
        edit->deselect();
        return;
    }
    const int n = edit->text().size();
    if (end < 0 || end > n)
        end = n;
    start = std::min(start, n);
    if (start > end)
        std::swap(start, end);
    edit->setSelection(start, end - start);
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (!LineEditOf(m_hWnd) && PendingOf(m_hWnd)) {
        // The caret a line edit would have after its text was set: at the end.
        start = end = static_cast<int>(GetWindowText().size());
        return;
    }
    if (QLineEdit* edit = LineEditOf(m_hWnd)) {
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            end = start + edit->selectedText().size();
        } else {
            start = end = edit->cursorPosition();
        }
    }
}

LRESULT CEdit::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_SIZE:
            if (QLineEdit* edit = LineEditOf(m_hWnd))
                edit->setGeometry(0, 0, LOWORD(l), HIWORD(l));
            break;
        case EM_SETSEL:
        case EM_LIMITTEXT:
        case EM_SCROLLCARET:
            return DefWindowProc(msg, w, l);
        default:
            break;
    }
    return CWnd::WindowProc(msg, w, l);
}

LRESULT CEdit::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case EM_SETSEL:
            SetSel(static_cast<int>(static_cast<intptr_t>(w)), static_cast<int>(l));
            return 0;
        case EM_LIMITTEXT:
            SetLimitText(static_cast<UINT>(w));
            return 0;
        case EM_SCROLLCARET:
            // The line edit keeps its caret in view by itself.
            return 1;
        case WM_SETTEXT: {
            QLineEdit* edit = LineEditOf(m_hWnd);
            // A box still without its line edit holds its text in the window text alone.
            const bool waiting = !edit && PendingOf(m_hWnd);
            const std::u16string before = waiting ? GetWindowText() : std::u16string();
            const LRESULT r = CWnd::DefWindowProc(msg, w, l);
            bool changed = false;
            if (edit) {
                const QString text = ToQString(GetWindowText());
                changed = edit->text() != text;
                if (changed)
                    RulesOf(edit)->SetText(text);
            } else if (waiting) {
                changed = GetWindowText() != before;
            }
            // A text the program sets notifies as typing does.
            WindowRecord* rec = FindWindowRecord(m_hWnd);
            if (changed && rec && rec->child)
                ::SendMessage(rec->parent, WM_COMMAND, MAKEWPARAM(rec->id, EN_CHANGE),
                              reinterpret_cast<LPARAM>(m_hWnd));
            return r;
        }
        default:
            return CWnd::DefWindowProc(msg, w, l);
    }
}
