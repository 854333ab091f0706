#pragma once
// The calling thread's record of the message its window procedures handle now: what
// CWnd::Default() hands on. GUI thread.

#include "keyboard/platform/window/window_types.h"

// The message the innermost window procedure handles, or null outside any.
const MSG* GetCurrentMessage();

// For a procedure that runs before a window's own (a hook): keeps the record as it is and
// sets its window, message and parameters (time and point stay) for the scope's life, so
// Default() inside sees this message; the kept record comes back at the end.
class CurrentMessageScope {
public:
    CurrentMessageScope(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    ~CurrentMessageScope();
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;
};
