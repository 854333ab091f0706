// Default processing of the font, cursor and help messages, and the reflection of child
// notifications (WM_COMMAND) to the child that sent them.
#include "keyboard/platform/window/cursor.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_qt.h"

LRESULT LayerDefaultProc(CWnd* wnd, WindowRecord* rec, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(w);
            if (LOWORD(static_cast<uintptr_t>(l)))
                wnd->Invalidate(TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_SETCURSOR:
            if (rec->child && ::SendMessage(rec->parent, WM_SETCURSOR, w, l))
                return TRUE;
            if (LOWORD(static_cast<uintptr_t>(l)) == HTCLIENT)
                SetCursor(LoadSystemCursor(IDC_ARROW));
            return FALSE;
        case WM_HELP:
            return rec->parent ? ::SendMessage(rec->parent, WM_HELP, w, l) : 0;
        default:
            return 0;
    }
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL ReflectToChild(HWND parent, UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
    CWnd* child = CWnd::FromHandle(reinterpret_cast<HWND>(l));
    if (!child || child->GetSafeHwnd() == parent || ::GetParent(child->GetSafeHwnd()) != parent)
        return FALSE;
    return child->OnChildNotify(msg, w, l, result);
}
