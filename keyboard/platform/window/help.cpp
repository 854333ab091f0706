#include "keyboard/platform/window/help.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

void SendHelpForKey(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w)
        return;
    HELPINFO info;
    info.iCtrlId = static_cast<int>(w->GetDlgCtrlID());
    info.hItemHandle = hwnd;
    info.MousePos = GetCursorPos();
    ::SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}
