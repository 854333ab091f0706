#pragma once
// Invalidating part of a window. The layer repaints windows whole, so any part of the
// rectangle inside the client area marks the whole window; the part of a child window's
// rectangle that lies beyond its client area marks its parent, which lies there. GUI
// thread.

#include "keyboard/platform/window/window_types.h"

// rect in the window's client coordinates; null: the whole client area. FALSE for a dead
// window.
BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase);
