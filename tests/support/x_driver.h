#pragma once

// What a test that drives a program as a process under a real X server needs beyond x_screen.h:
// the top-level windows with their titles, a window manager's close request, and the pointer's
// other buttons (x_driver.cpp, apart from the X headers' macros).

#include "tests/support/x_screen.h"

#include <QRect>
#include <QString>

#include <vector>

struct XTopLevel {
    XWindowId id = 0;
    QRect rect;     // x, y, width, height on the screen
    QString title;  // _NET_WM_NAME (UTF-8), else WM_NAME; empty when it has none
};

// The viewable children of the root window, bottom to top; empty without a display.
std::vector<XTopLevel> xTopLevels();
// Those of them with exactly this title, bottom to top.
std::vector<XTopLevel> xTopLevelsTitled(const QString& title);
// Asks a window to close as a window manager does for its close button: a WM_DELETE_WINDOW
// message of WM_PROTOCOLS. False without a display.
bool xRequestClose(XWindowId window);
// A click of pointer button 1 (left), 2 (middle) or 3 (right) at a screen position, through
// the XTest extension; false without a display.
bool xTestButtonClick(int x, int y, unsigned button);
// Two left clicks at a screen position in one go, as a double click; false without a display.
bool xTestDoubleClick(int x, int y);
// Wheel steps at a screen position: away from the user (up) when steps < 0, towards (down)
// when steps > 0; false without a display.
bool xTestWheel(int x, int y, int steps);
// Whether a tray host holds the system tray selection of screen 0 (_NET_SYSTEM_TRAY_S0).
bool xSystemTrayOwned();
// Whether key events now go to this top-level window: it has the input focus, or the focus
// follows the pointer (PointerRoot) and the pointer is over it. False without a display.
bool xKeysGoTo(XWindowId window);
