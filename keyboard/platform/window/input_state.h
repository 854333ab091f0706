#pragma once
// The state of the input as the program's windows see it: keys and the mouse capture.
// GUI thread.

#include "keyboard/platform/window/window_types.h"

using SHORT = int16_t;

// A virtual key's state as of the key messages dispatched so far (not the keyboard's state
// this instant): bit 15 set while the key is down, bit 0 toggled at each new press. No key
// is down after the program has lost the keyboard to another one.
SHORT GetKeyState(int virtualKey);

// Gives the window every mouse message until ReleaseCapture, wherever the pointer is;
// returns the window that had the capture. Null or a dead window releases it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// The window with the capture, or null.
HWND GetCapture();
