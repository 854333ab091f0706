// Holding back a window's painting.
#include "keyboard/platform/window/update_lock.h"

#include "keyboard/platform/window/window_qt.h"

namespace {
HWND g_locked = nullptr;
}

BOOL LockWindowUpdate(HWND hwnd) {
    if (!hwnd) {
        if (QWidget* w = WidgetOf(g_locked))
            w->setUpdatesEnabled(true);
        g_locked = nullptr;
        return TRUE;
    }
    if (g_locked && g_locked != hwnd && WidgetOf(g_locked))
        return FALSE;
    QWidget* w = WidgetOf(hwnd);
    if (!w)
        return FALSE;
    g_locked = hwnd;
    w->setUpdatesEnabled(false);
    return TRUE;
}
