#pragma once
// Whether a window of the keyboard program is exposed on the screen (mapped and drawn by the
// X server), for the tests under a real X server.

#include "keyboard/platform/window/window_qt.h"

#include <QWindow>

inline bool WindowExposed(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->isExposed();
}
