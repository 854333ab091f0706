// Dialogs: templates, modal loops, modeless dialogs and data exchange.
#include "keyboard/platform/window/dialog.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QEventLoop>

#include <cstdio>
#include <map>
#include <mutex>

namespace {
std::mutex g_templateMutex;
std::map<UINT, DialogTemplate> g_templates;
}  // namespace

void RegisterDialogTemplate(const DialogTemplate& t) {
    std::lock_guard<std::mutex> lock(g_templateMutex);
    g_templates[t.id] = t;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    std::lock_guard<std::mutex> lock(g_templateMutex);
    auto it = g_templates.find(id);
    return it == g_templates.end() ? nullptr : &it->second;
}

void DDX_Control(CDataExchange* dx, UINT id, CWnd& control) {
    if (!dx || !dx->m_pDlgWnd)
        return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (item == &control)
        return;
    if (!item || !control.SubclassWindow(item->GetSafeHwnd())) {
        std::fprintf(stderr, "dialog %u: no item %u to bind\n", dx->m_pDlgWnd->GetTemplateId(), id);
        dx->failed = TRUE;
    }
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), templateId_(templateId) {}

CDialog::~CDialog() {
    if (loop_)
        static_cast<QEventLoop*>(loop_)->quit();
}

BOOL CDialog::BuildWindow(CWnd* parent) {
    const DialogTemplate* found = FindDialogTemplate(templateId_);
    if (!found)
        return FALSE;
    const DialogTemplate t = *found;
    const Point at = PlaceInArea(PointerScreenArea(), t.width, t.height);
    const int x = at.x, y = at.y;
    const DWORD style =
        (t.style & ~(WS_VISIBLE | WS_CHILD)) | (t.style & WS_CAPTION ? 0 : WS_POPUP);
    if (!CreateEx(t.exStyle, t.caption.c_str(), style, Rect{x, y, x + t.width, y + t.height},
                  parent, 0))
        return FALSE;
    for (const DialogItemTemplate& item : t.items) {
        CWnd* object = nullptr;
        switch (item.kind) {
            case DialogItemKind::Button:
                object = new CButton;
                break;
            case DialogItemKind::Static:
                object = new CStatic;
                break;
            case DialogItemKind::Custom:
                object = new CWnd;
                break;
        }
        if (!object->Create(item.text.c_str(), item.style | WS_CHILD, item.rect, this, item.id)) {
            delete object;
            continue;
        }
        if (WindowRecord* rec = FindWindowRecord(object->GetSafeHwnd()))
            rec->autoDelete = true;
    }
    return TRUE;
}

intptr_t CDialog::DoModal() {
    if (IsWindow() || !FindDialogTemplate(templateId_))
        return -1;
    endRequested_ = false;
    result_ = -1;
    if (!BuildWindow(m_pParentWnd))
        return -1;
    const HWND self = m_hWnd;
    const LRESULT focus = ::SendMessage(self, WM_INITDIALOG, 0, 0);
    (void)focus;
    if (!endRequested_ && ::IsWindow(self)) {
        CWnd* owner = GetParent();
        const bool disableOwner = owner && owner->IsWindowEnabled();
        if (disableOwner)
            owner->EnableWindow(FALSE);
        if (ShowsWhenModalStarts())
            ShowWindow(SW_SHOW);
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
        if (disableOwner && owner->IsWindow())
            owner->EnableWindow(TRUE);
    }
    if (::IsWindow(self)) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (IsWindow())
        return FALSE;
    templateId_ = templateId;
    m_pParentWnd = parent;
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t)
        return FALSE;
    const bool visible = t->style & WS_VISIBLE;
    endRequested_ = false;
    if (!BuildWindow(parent))
        return FALSE;
    const HWND self = m_hWnd;
    ::SendMessage(self, WM_INITDIALOG, 0, 0);
    if (::IsWindow(self) && visible && !endRequested_)
        ShowWindow(SW_SHOW);
    return ::IsWindow(self);
}

void CDialog::EndDialog(intptr_t result) {
    result_ = result;
    endRequested_ = true;
    if (loop_)
        static_cast<QEventLoop*>(loop_)->quit();
    else if (IsWindow())
        ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.failed;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM w, LPARAM) {
    const UINT code = HIWORD(w);
    if (code != BN_CLICKED)
        return FALSE;
    switch (LOWORD(w)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}

void CDialog::OnClose() {
    ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_DESTROY:
            if (loop_)
                static_cast<QEventLoop*>(loop_)->quit();
            return CWnd::WindowProc(msg, w, l);
        default:
            return CWnd::WindowProc(msg, w, l);
    }
}

BOOL CDialog::IsDialogMessage(MSG* msg) {
    if (!msg || !IsWindow())
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    const LRESULT code =
        ::SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    switch (msg->wParam) {
        case VK_RETURN:
            ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return TRUE;
        case VK_ESCAPE:
            ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return TRUE;
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return FALSE;
            if (QWidget* w = WidgetOf(m_hWnd)) {
                QWidget* focus = w->focusWidget();
                (focus ? focus : w)->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return IsDialogMessage(msg);
    return FALSE;
}
