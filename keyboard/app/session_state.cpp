#include "keyboard/app/session_state.h"

void OnSessionChangeCode(SessionState& state, WPARAM code) {
    switch (code) {
        case WTS_CONSOLE_DISCONNECT:
        case WTS_SESSION_LOCK:
            state.resumeCode = code == WTS_CONSOLE_DISCONNECT ? 1 : 8;
            if (!state.suspended) {
                ++state.suspendRuns;  // the suspend action itself does nothing
                state.suspended = TRUE;
            }
            break;
        case WTS_CONSOLE_CONNECT:
            if (state.resumeCode == 1)
                state.suspended = FALSE;
            break;
        case WTS_SESSION_UNLOCK:
            if (state.resumeCode == 8)
                state.suspended = FALSE;
            break;
        default:
            break;
    }
}
