#pragma once

// SIGTERM (the session's end, a service manager) and SIGINT (a terminal's Ctrl+C) ending the
// program through its event loop, as its own quit command does, rather than at once past its
// exit path (readers stopped, handles closed, hid_exit).

#include <functional>

// From now on SIGTERM and SIGINT run `quit` on the GUI thread, from whichever event loop runs
// (a modal dialog's too); several signals before it runs may run it once. An empty `quit` gives
// the signals back their default end. A signal found ignored (a background job's SIGINT) stays
// ignored. False when the signals cannot be caught (they keep their default end). GUI thread,
// with the application object made.
bool routeQuitSignals(std::function<void()> quit);
