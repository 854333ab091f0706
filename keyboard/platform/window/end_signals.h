#pragma once

// The signals that end a program of the desktop session: SIGTERM (the session's end), SIGINT
// (a terminal's Ctrl+C) and SIGHUP (its terminal gone). Left to themselves they end the
// process at once, past its exit path. Caught here, each one is handed to the GUI thread: its
// event loop (a modal or nested loop too) runs the handler, which can take the same way out
// as the program's own exit command.

#include <functional>

// From now on SIGTERM, SIGINT and SIGHUP run handler on the GUI thread; several signals
// before it runs may run it once. An empty handler gives the signals back their default end.
// A signal found ignored (as a background job of a shell ignores SIGINT) stays ignored. GUI
// thread, with the application object made.
void SetEndSignalHandler(std::function<void()> handler);
