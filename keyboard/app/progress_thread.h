#pragma once

// The thread of Apply's progress picture: one for the program's life, started by the first
// Apply and fed through its message queue. "Show" shows the picture and starts the frame timer
// of the main window; "hide" waits 100 ms, kills the timer and hides the picture. It touches
// no profile data; its window calls run on the window's thread.

#include "keyboard/platform/window/window_types.h"

#include <cstdint>

// The thread's messages (no parameters).
constexpr UINT PROGRESS_SHOW = 0x401;
constexpr UINT PROGRESS_HIDE = 0x402;
constexpr UINT PROGRESS_HIDE_DELAY_MS = 100;
constexpr UINT PROGRESS_FRAME_MS = 50;
constexpr int kProgressFrameCount = 10;

// Starts the thread unless it runs already, for picture (a child of mainWnd) and the main
// window's timer timerId. TRUE when it runs; FALSE when no thread can be made. UI thread.
BOOL StartProgressThread(HWND mainWnd, HWND picture, UINT_PTR timerId);
// Posts PROGRESS_SHOW or PROGRESS_HIDE; FALSE when no thread runs. UI thread.
BOOL PostProgressMessage(UINT message);
// The running thread's id (PostThreadMessage); 0 when none runs.
uint32_t ProgressThreadId();
// Stops and joins the thread; after the main window's end, once BeginPlatformShutdown has
// released its window calls. UI thread.
void StopProgressThread();

// The frame timer's step: the frame to show (1 to 10), the counter going on from where the
// last one left it, also across Applies. UI thread.
int NextProgressFrame();
