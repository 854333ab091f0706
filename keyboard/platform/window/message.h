#pragma once
// Numbered messages and timers between windows and threads.
//
// SendMessage: on the window's own thread a direct call through the window procedure;
// from another thread the call is queued to the window's thread and the caller blocks
// until the handler has run and returns its result. A blocked send gives up and returns
// 0 when the window is destroyed or the program shuts down; a send to a dead window
// returns 0 at once.
// PostMessage: queued in order behind everything posted or sent to that window before;
// queued messages pass the pre-translate hooks before dispatch.
// SetTimer/KillTimer: from any thread; the timer fires on the window's thread as
// WM_TIMER with wParam = id, repeatedly until killed. Setting an id that is already set
// restarts it with the new elapse, so it fires once per elapse, never twice. KillTimer from
// another thread waits, as a send does, until the window's thread has handled it.

#include "keyboard/platform/window/window_types.h"

#include <functional>

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// Elapse below 10 ms is raised to 10 ms. Returns id, or 0 when the window is dead or id is 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
// FALSE when the id is not set (or the window is dead, or the program shuts down).
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Runs fn on the window's thread and returns its result: directly on that thread, else
// blocking as SendMessage does (0 when the window goes away or at shutdown).
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& fn);
// Queues fn to the window's thread in the same order as posted messages; FALSE when the
// window is dead.
BOOL PostToWindowThread(HWND hwnd, std::function<void()> fn);

// An application-wide hook that sees every queued message (input, posts, timers) before
// the target's and its ancestors' PreTranslateMessage; TRUE eats the message. One hook;
// null removes it. GUI thread.
using PreTranslateHook = std::function<BOOL(MSG*)>;
void SetPreTranslateHook(PreTranslateHook hook);

// Dispatches a queued message as the message loop does: the hook, the pre-translate walk
// from the target up through its parents and owners, then the window procedure. Returns
// TRUE when it was dispatched, FALSE when a hook ate it. GUI thread.
BOOL PumpMessage(MSG* msg);

// Ends every blocked and later cross-thread send with 0 (also done when the application
// is about to quit). Cannot be undone.
void BeginPlatformShutdown();
bool IsPlatformShuttingDown();

// A registered message number for a name (RegisterWindowMessage): the same name always
// gives the same number, from 0xC000 up.
UINT RegisterWindowMessage(const char16_t* name);

// The pointer's screen position (x in the low word, y in the high word, both signed) when
// the queued message being handled now, or handled last, was made. GUI thread.
DWORD GetMessagePos();

// Milliseconds since the program started (GetTickCount), or the time a test has set. Any
// thread.
DWORD GetTickCount();
// Sets the clock of GetTickCount to ms until EndTestTickCount restores the real one (tests).
// Any thread.
void SetTestTickCount(DWORD ms);
void EndTestTickCount();
