#include "keyboard/app/progress_thread.h"

#include "keyboard/platform/system/thread.h"
#include "keyboard/platform/system/thread_messages.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/window_constants.h"

#include <chrono>

namespace {

StoppableThread g_progressThread;
int g_progressFrame = 0;

void ProgressThreadProc(const StopSignal& stop, HWND mainWnd, HWND picture, UINT_PTR timerId) {
    PeekMessage(nullptr, PM_NOREMOVE);
    ThreadMessage msg;
    while (GetMessage(&msg) == 1) {
        if (msg.message == PROGRESS_HIDE) {
            if (stop.WaitFor(std::chrono::milliseconds(PROGRESS_HIDE_DELAY_MS)))
                break;
            KillTimer(mainWnd, timerId);
            RunOnWindowThread(mainWnd, [picture] { return ShowWindow(picture, SW_HIDE); });
        } else {
            // The picture is shown before the timer runs: a hide that follows keeps it up for
            // the whole delay.
            RunOnWindowThread(mainWnd, [picture] { return ShowWindow(picture, SW_SHOWNORMAL); });
            SetTimer(mainWnd, timerId, PROGRESS_FRAME_MS);
        }
    }
}

}  // namespace

BOOL StartProgressThread(HWND mainWnd, HWND picture, UINT_PTR timerId) {
    if (g_progressThread.IsRunning())
        return TRUE;
    // A routine that ended by itself is joined before the new start.
    g_progressThread.StopAndJoin();
    const bool started = g_progressThread.Start([mainWnd, picture, timerId](const StopSignal& s) {
        ProgressThreadProc(s, mainWnd, picture, timerId);
    });
    return started ? TRUE : FALSE;
}

BOOL PostProgressMessage(UINT message) {
    if (!g_progressThread.IsRunning())
        return FALSE;
    return PostThreadMessage(g_progressThread.ThreadId(), message, 0, 0) ? TRUE : FALSE;
}

uint32_t ProgressThreadId() {
    return g_progressThread.IsRunning() ? g_progressThread.ThreadId() : 0;
}

void StopProgressThread() {
    g_progressThread.StopAndJoin();
}

int NextProgressFrame() {
    const int k = g_progressFrame;
    g_progressFrame = k + 1 >= kProgressFrameCount ? 0 : k + 1;
    return k + 1;
}
