#include "keyboard/controls/subclass_wnd.h"

#include "keyboard/platform/window/current_message.h"

CSubclassWndMap& CSubclassWndMap::Instance() {
    static CSubclassWndMap map;
    return map;
}

CSubclassWnd* CSubclassWndMap::Lookup(HWND window) const {
    auto it = map_.find(window);
    return it == map_.end() ? nullptr : it->second;
}

void CSubclassWndMap::SetAt(HWND window, CSubclassWnd* hook) {
    map_[window] = hook;
}

void CSubclassWndMap::RemoveKey(HWND window) {
    map_.erase(window);
}

CSubclassWnd::~CSubclassWnd() {
    if (m_hWnd)
        AttachHook(nullptr);
}

BOOL CSubclassWnd::AttachHook(HWND window) {
    CSubclassWndMap& map = CSubclassWndMap::Instance();
    if (m_hWnd) {
        // Unhook from the window hooked now.
        if (map.Lookup(m_hWnd) == this) {
            if (m_pNext) {
                map.SetAt(m_hWnd, m_pNext);
            } else {
                map.RemoveKey(m_hWnd);
                SetWindowProc(m_hWnd, m_pOldWndProc);
            }
        } else {
            for (CSubclassWnd* h = map.Lookup(m_hWnd); h; h = h->m_pNext) {
                if (h->m_pNext == this) {
                    h->m_pNext = m_pNext;
                    break;
                }
            }
        }
        m_pOldWndProc = nullptr;
        m_pNext = nullptr;
        m_hWnd = nullptr;
    }
    if (window) {
        m_pNext = map.Lookup(window);
        map.SetAt(window, this);
        if (m_pNext)
            m_pOldWndProc = m_pNext->m_pOldWndProc;
        else
            m_pOldWndProc = SetWindowProc(window, &SubclassWndProc);
        m_hWnd = window;
    }
    return TRUE;
}

LRESULT CSubclassWnd::HookProc(UINT msg, WPARAM w, LPARAM l) {
    if (m_pNext)
        return m_pNext->HookProc(msg, w, l);
    if (!m_hWnd)
        return 0;  // unhooked while the message was on its way
    return CallWindowProc(m_pOldWndProc, m_hWnd, msg, w, l);
}

LRESULT SubclassWndProc(HWND window, UINT msg, WPARAM w, LPARAM l) {
    CurrentMessageScope scope(window, msg, w, l);
    CSubclassWndMap& map = CSubclassWndMap::Instance();
    CSubclassWnd* newest = map.Lookup(window);
    if (msg == WM_NCDESTROY) {
        const WNDPROC previous = newest ? newest->m_pOldWndProc : nullptr;
        while (CSubclassWnd* h = map.Lookup(window))
            h->AttachHook(nullptr);
        return CallWindowProc(previous, window, msg, w, l);
    }
    return newest ? newest->HookProc(msg, w, l) : CallWindowProc(nullptr, window, msg, w, l);
}
