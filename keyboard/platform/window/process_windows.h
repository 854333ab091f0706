#pragma once
// Top-level windows that other processes of the same user can find and send messages to, in
// place of the platform's window enumeration and messages sent across processes.
//
// Once the program has named the folder (SetProcessWindowFolder), a top-level window whose
// user data (GWL_USERDATA) is not 0 is published: it listens on a local socket in that folder
// named by the process id, the window handle and the user data. A connection from a process of
// another user is closed at once. A connection from the same user carries one fixed-size
// record (one message with its wParam and lParam) of a number the program accepts; the message
// goes to the window's procedure on the window's thread, and the handler's result is written
// back after the handler returned, so the sender waits as a sent message's sender does. A
// record that is short, long, malformed or of another number is dropped with its connection.

#include "keyboard/platform/window/window_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int GWL_USERDATA = -21;

// The user data of a window of this process: the previous value, or 0 for a dead window or
// another index. A top-level window is published, or no longer, as the value says. GUI thread.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);

// Names the folder of the sockets and the message numbers that they take. The folder is made
// (mode 0700) when missing; sockets in it of processes that no longer run are removed. False,
// with nothing published from then on, when the folder is not a private folder of this user.
// At start-up, before any window is published or another process is looked up.
bool SetProcessWindowFolder(std::u16string_view folder, std::vector<UINT> acceptedMessages);

// A published window of another process.
struct ProcessWindow {
    uint32_t processId = 0;
    uint64_t handle = 0;
    LONG_PTR userData = 0;
    std::string endpoint;  // the socket's path
};
using ProcessWindowCallback = BOOL (*)(const ProcessWindow& window, LPARAM argument);

// Calls callback for each published window of the process, in the order the process made
// them, until the callback returns 0. TRUE when at least one window was met. Any thread.
BOOL EnumProcessWindows(uint32_t processId, ProcessWindowCallback callback, LPARAM argument);

// Sends one message to a published window of another process and waits until its handler has
// run: its result, or 0 when the window is gone, refuses the message or its process ends
// first. Any thread.
LRESULT SendProcessWindowMessage(const ProcessWindow& window, UINT msg, WPARAM w, LPARAM l);

// Hands one message to a published window of another process and returns once it is handed
// over, without waiting for its handler: TRUE when the message was written. Any thread.
BOOL PostProcessWindowMessage(const ProcessWindow& window, UINT msg, WPARAM w, LPARAM l);
