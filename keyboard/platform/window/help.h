#pragma once
// F1 as WM_HELP: after a key-down of F1 is delivered to a window, the window gets WM_HELP
// with a HELPINFO in lParam. The default processing hands WM_HELP on to the parent of a
// child and to the owner of a top-level window, and answers 0 where none is left.

#include "keyboard/platform/window/window_constants.h"

constexpr int HELPINFO_WINDOW = 1;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HWND hItemHandle = nullptr;
    DWORD dwContextId = 0;
    Point MousePos;  // screen coordinates
};
