// The combo box on QComboBox.
#include "keyboard/platform/window/combo_box.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_qt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace {

// Reports the list opening and closing.
class LayerComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Tells of the list opening or closing; false when the window ended meanwhile.
    std::function<bool(bool)> onPopup;
    bool dropped = false;

    void showPopup() override {
        if (dropped)
            return;
        dropped = true;
        if (onPopup && !onPopup(true)) {
            dropped = false;
            return;
        }
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (!dropped)
            return;
        dropped = false;
        if (onPopup)
            onPopup(false);
    }
};

// The selection and the edit field's text and cursor across a change of the items, which Qt
// would otherwise move; the selection is set to the one the change leaves.
struct KeepField {
    explicit KeepField(QComboBox* c) : combo(c), index(c->currentIndex()) {
        if (combo->isEditable()) {
            text = combo->lineEdit()->text();
            cursor = combo->lineEdit()->cursorPosition();
        }
    }
    void Restore(int selection) {
        combo->setCurrentIndex(selection);
        if (combo->isEditable()) {
            combo->setEditText(text);
            combo->lineEdit()->setCursorPosition(cursor);
        }
    }
    QComboBox* combo;
    int index;
    QString text;
    int cursor = 0;
};

}  // namespace

struct ComboWidgets {
    LayerComboBox* combo = nullptr;
    int listHeight = 0;  // the window's height beyond the selection field
};

CComboBox::CComboBox() = default;

CComboBox::~CComboBox() {
    DestroyWindow();
    delete widgets_;
}

BOOL CComboBox::Create(DWORD style, const Rect& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"", style | WS_CHILD, rect, parent, id);
}

int CComboBox::OnCreate() {
    return Default() == -1 ? -1 : 0;
}

void CComboBox::PreSubclassWindow() {
    BuildParts();
    CWnd::PreSubclassWindow();
}

bool CComboBox::BuildParts() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || !rec->widget)
        return false;
    if (widgets_ && widgets_->combo)
        return true;
    QWidget* host = rec->widget;
    if (!widgets_)
        widgets_ = new ComboWidgets;
    auto* combo = new LayerComboBox(host);
    widgets_->combo = combo;
    const HWND self = m_hWnd;
    if ((rec->style & CBS_DROPDOWNLIST) == CBS_DROPDOWN) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        // A field that loses the focus holding an item's text would select that item and report
        // a selection change (QComboBox's own editing-finished step): the platform's drop-down
        // combo box selects nothing then, so that typing a new name is only an edit.
        QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo,
                            SLOT(_q_editingFinished()));
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [this, self](const QString&) {
                             if (FindWindowRecord(self))
                                 Notify(CBN_EDITCHANGE);
                         });
    }
    // The window text follows the field: the edit text, or the chosen item's text.
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [self](const QString& text) {
        if (WindowRecord* r = FindWindowRecord(self))
            r->text = FromQString(text);
    });
    combo->onPopup = [this, self](bool open) {
        if (FindWindowRecord(self))
            Notify(open ? CBN_DROPDOWN : CBN_CLOSEUP);
        return FindWindowRecord(self) != nullptr;
    };
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, self](int) {
        if (FindWindowRecord(self))
            Notify(CBN_SELCHANGE);
    });
    host->setFocusProxy(combo);
    combo->setFont(QtFontOf(GetFontHandle()));
    Rect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
    combo->show();
    return true;
}

void CComboBox::Notify(UINT code) {
    const HWND self = m_hWnd;
    CWnd* parent = GetParent();
    if (!parent)
        return;
    ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                  reinterpret_cast<LPARAM>(self));
}

void CComboBox::OnSize(UINT, int cx, int cy) {
    if (!widgets_ || !widgets_->combo)
        return;
    QWidget* field = widgets_->combo;
    const int fieldHeight = std::min(cy, std::max(field->sizeHint().height(), 1));
    field->setGeometry(0, 0, cx, fieldHeight);
    if (QWidget* w = WidgetOf(m_hWnd))
        w->setMask(QRegion(0, 0, cx, fieldHeight));
    widgets_->listHeight = cy - fieldHeight;
    const int itemHeight = std::max(field->fontMetrics().height() + 2, 1);
    widgets_->combo->setMaxVisibleItems(std::max(1, widgets_->listHeight / itemHeight));
}

int CComboBox::AddString(const std::u16string& text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int CComboBox::InsertString(int index, const std::u16string& text) {
    if (!IsWindow())
        return CB_ERR;
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.c_str())));
}

int CComboBox::DeleteString(int index) {
    if (!IsWindow())
        return CB_ERR;
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() {
    return IsWindow() ? static_cast<int>(SendMessage(CB_GETCOUNT)) : CB_ERR;
}

int CComboBox::GetCurSel() {
    return IsWindow() ? static_cast<int>(SendMessage(CB_GETCURSEL)) : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    return IsWindow() ? static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)))
                      : CB_ERR;
}

std::u16string CComboBox::GetLBText(int index) const {
    if (!IsWindow() || !widgets_ || !widgets_->combo || index < 0 ||
        index >= widgets_->combo->count())
        return {};
    return FromQString(widgets_->combo->itemText(index));
}

int CComboBox::FindString(int after, const std::u16string& prefix) {
    if (!IsWindow())
        return CB_ERR;
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(after),
                                        reinterpret_cast<LPARAM>(prefix.c_str())));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    if (!IsWindow())
        return CB_ERR;
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CComboBox::GetItemData(int index) {
    if (!IsWindow())
        return static_cast<DWORD_PTR>(static_cast<LRESULT>(CB_ERR));
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

BOOL CComboBox::LimitText(int limit) {
    return IsWindow() ? static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit)))
                      : FALSE;
}

void CComboBox::ShowDropDown(BOOL show) {
    SendMessage(CB_SHOWDROPDOWN, show ? 1 : 0);
}

BOOL CComboBox::GetDroppedState() {
    return IsWindow() ? static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)) : FALSE;
}

LRESULT CComboBox::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCDESTROY && widgets_) {
        // Qt deletes the widgets with the window's widget.
        widgets_->combo = nullptr;
    }
    return CWnd::WindowProc(msg, w, l);
}

LRESULT CComboBox::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_CREATE)
        return BuildParts() ? 0 : -1;
    LayerComboBox* combo = widgets_ ? widgets_->combo : nullptr;
    if (!combo)
        return CWnd::DefWindowProc(msg, w, l);
    switch (msg) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            const int count = combo->count();
            int index = msg == CB_ADDSTRING ? -1 : static_cast<int>(w);
            if (index < -1 || index > count)
                return CB_ERR;
            if (index == -1)
                index = count;
            KeepField keep(combo);
            combo->insertItem(index, ToQString(l ? reinterpret_cast<const char16_t*>(l) : u""));
            keep.Restore(keep.index >= index ? keep.index + 1 : keep.index);
            return index;
        }
        case CB_DELETESTRING: {
            const int index = static_cast<int>(w);
            if (index < 0 || index >= combo->count())
                return CB_ERR;
            KeepField keep(combo);
            combo->removeItem(index);
            keep.Restore(keep.index == index  ? -1
                         : keep.index > index ? keep.index - 1
                                              : keep.index);
            return combo->count();
        }
        case CB_RESETCONTENT:
            combo->clear();
            return 0;
        case CB_GETCOUNT:
            return combo->count();
        case CB_FINDSTRING: {
            const int count = combo->count();
            const QString prefix = ToQString(l ? reinterpret_cast<const char16_t*>(l) : u"");
            const int after = static_cast<int>(static_cast<intptr_t>(w));
            const int first = after < 0 || after >= count ? 0 : after + 1;
            for (int i = 0; i < count; ++i) {
                const int index = (first + i) % count;
                if (combo->itemText(index).startsWith(prefix, Qt::CaseInsensitive))
                    return index;
            }
            return CB_ERR;
        }
        case CB_SETITEMDATA:
        case CB_GETITEMDATA: {
            const int index = static_cast<int>(w);
            if (index < 0 || index >= combo->count())
                return CB_ERR;
            if (msg == CB_GETITEMDATA)
                return static_cast<LRESULT>(combo->itemData(index).toULongLong());
            combo->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<DWORD_PTR>(l)));
            return 0;
        }
        case CB_GETCURSEL:
            return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
        case CB_SETCURSEL: {
            const int index = static_cast<int>(w);
            if (index < -1 || index >= combo->count()) {
                combo->setCurrentIndex(-1);
                return CB_ERR;
            }
            combo->setCurrentIndex(index);
            return index < 0 ? CB_ERR : index;
        }
        case CB_SHOWDROPDOWN:
            if (w)
                combo->showPopup();
            else
                combo->hidePopup();
            return TRUE;
        case CB_LIMITTEXT:
            if (combo->isEditable()) {
                const int limit = static_cast<int>(w);
                combo->lineEdit()->setMaxLength(limit <= 0 ? 32767 : std::min(limit, 32767));
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return combo->dropped ? TRUE : FALSE;
        case WM_SETFONT: {
            const LRESULT r = CWnd::DefWindowProc(msg, w, l);
            combo->setFont(QtFontOf(reinterpret_cast<HFONT>(w)));
            Rect rc;
            GetClientRect(&rc);
            OnSize(0, rc.Width(), rc.Height());
            return r;
        }
        default:
            return CWnd::DefWindowProc(msg, w, l);
    }
}
