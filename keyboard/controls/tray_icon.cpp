#include "keyboard/controls/tray_icon.h"

#include "keyboard/platform/window/menu.h"
#include "keyboard/platform/window/message.h"

namespace {

constexpr DWORD kNotifyDataSize = 952;

}  // namespace

CTrayIcon::CTrayIcon() {
    m_nid.cbSize = kNotifyDataSize;
}

CTrayIcon::~CTrayIcon() {
    RemoveTrayIcon();
}

BOOL CTrayIcon::CreateTrayIcon(CWnd* window, UINT callbackMessage, const char16_t* tip, HICON icon,
                               UINT id) {
    if (!window || !window->IsWindow()) {
        m_bShown = FALSE;
        return FALSE;
    }
    m_nid.cbSize = kNotifyDataSize;
    m_nid.hWnd = window->GetSafeHwnd();
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.uID = id;
    m_nid.hIcon = icon;
    m_nid.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
    SetTrayTipText(&m_nid, tip ? std::u16string(tip) : std::u16string());

    m_hookWindow.m_pTrayIcon = this;
    m_hookParent.m_pTrayIcon = this;
    m_hookWindow.AttachHook(m_nid.hWnd);
    CWnd* top = window->GetTopLevelParent();
    if (top && top != window)
        m_hookParent.AttachHook(top->GetSafeHwnd());

    m_bShown = Shell_NotifyIcon(NIM_ADD, &m_nid);
    return m_bShown;
}

void CTrayIcon::RemoveTrayIcon() {
    if (!m_bShown)
        return;
    m_nid.uFlags = 0;
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
    m_bShown = FALSE;
}

BOOL CTrayIcon::SetTrayIconResource(UINT iconResourceId) {
    if (!m_bShown)
        return FALSE;
    m_nid.hIcon = LoadIcon(iconResourceId);
    m_nid.uFlags = NIF_ICON;
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

BOOL CTrayIcon::SetTrayTip(const char16_t* text) {
    if (!m_bShown)
        return FALSE;
    SetTrayTipText(&m_nid, text ? std::u16string(text) : std::u16string());
    m_nid.uFlags = NIF_TIP;
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

LRESULT CTrayIcon::OnTrayCallback(WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != m_nid.uID)
        return FALSE;
    const HWND window = m_nid.hWnd;
    if (mouseMessage != WM_RBUTTONUP && mouseMessage != WM_LBUTTONDBLCLK)
        return TRUE;
    const HMENU menu = LoadMenu(m_nid.uID);
    const HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        return FALSE;
    }
    CWnd* owner = CWnd::FromHandle(window);
    if (mouseMessage == WM_RBUTTONUP) {
        SetMenuDefaultItem(popup, 0, TRUE);
        const Point at = GetCursorPos();
        if (owner)
            owner->SetForegroundWindow();
        TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, window, nullptr);
    } else {
        if (owner)
            owner->SetForegroundWindow();
        ::SendMessage(window, WM_COMMAND, GetMenuItemID(popup, 0), 0);
    }
    DestroyMenu(menu);
    return TRUE;
}

void CTrayIcon::AddAgain() {
    if (!m_bShown || m_bHidden)
        return;
    m_nid.uFlags = NIF_ICON;
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
    m_bHidden = TRUE;
    m_nid.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
    Shell_NotifyIcon(NIM_ADD, &m_nid);
    m_bHidden = FALSE;
}

LRESULT CTrayIcon::CTrayHook::HookProc(UINT msg, WPARAM w, LPARAM l) {
    CTrayIcon* icon = m_pTrayIcon;
    if (icon) {
        if (msg == icon->m_nid.uCallbackMessage && GetHookedWindow() == icon->m_nid.hWnd)
            icon->OnTrayCallback(w, l);
        else if (msg == TaskbarCreatedMessage())
            icon->AddAgain();
    }
    return CSubclassWnd::HookProc(msg, w, l);
}
