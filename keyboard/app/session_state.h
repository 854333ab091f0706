#pragma once

// The desktop-session state of the main dialog: a lock or a disconnect suspends, the matching
// unlock or connect resumes. It is fed with the session-change codes; nothing here listens to
// the system, and the suspend action does nothing.

#include "keyboard/platform/window/window_types.h"

constexpr UINT WM_WTSSESSION_CHANGE = 0x02B1;
constexpr WPARAM WTS_CONSOLE_CONNECT = 1;
constexpr WPARAM WTS_CONSOLE_DISCONNECT = 2;
constexpr WPARAM WTS_SESSION_LOCK = 7;
constexpr WPARAM WTS_SESSION_UNLOCK = 8;

struct SessionState {
    BOOL suspended = FALSE;
    int resumeCode = 0;   // 1 after a disconnect, 8 after a lock
    int suspendRuns = 0;  // how often the suspend action ran
};

// Feeds one code; other codes leave the state alone.
void OnSessionChangeCode(SessionState& state, WPARAM code);
