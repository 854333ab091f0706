#pragma once
// Holding back a window's painting while it is changed (LockWindowUpdate): one window at a
// time; locking another window fails until the first is released. GUI thread.

#include "keyboard/platform/window/window_types.h"

// Locks hwnd; null releases the lock (the window paints what changed). FALSE when another
// window holds the lock or hwnd is dead.
BOOL LockWindowUpdate(HWND hwnd);
