#pragma once

// One running instance per user session, and the start's command line: "/Kill" ends the
// running instance, "/Start" starts in the notification area, and a second start hands over
// to the running instance. Everything here runs on the UI thread before the main dialog has a
// window.

#include "keyboard/platform/window/process_windows.h"

#include <string>
#include <vector>

// The single-instance lock's name and the main window's instance tag (its user data).
inline constexpr char16_t kInstanceMutexName[] = u"QT27M14B-1";
constexpr LONG_PTR MAIN_WINDOW_TAG = 0x4D41494E;  // 'MAIN'

// The modes of SignalInstanceWindow: show the running instance's window, or end it.
constexpr LPARAM SIGNAL_OPEN = 0;
constexpr LPARAM SIGNAL_KILL = 1;

// The callback of EnumProcessWindows: TRUE (go on) for a window without the instance tag;
// otherwise hands over WM_MAIN_OPEN (mode 0) without waiting, or sends WM_MAIN_KILL (mode 1)
// and waits until the running instance has handled it (nothing for another mode), and returns
// FALSE (stop).
BOOL SignalInstanceWindow(const ProcessWindow& window, LPARAM mode);

// The start's checks, in order: "/Kill" and "/Start" among arguments (the program's name
// first, then the arguments, compared without regard to case), the single-instance lock, the
// companion program. A start that hands over or kills ends the process with exit code 0
// (ExitProcess: no exit-time destruction) and never returns.
void RunStartChecks(const std::vector<std::u16string>& arguments);

// Releases the single-instance lock taken by RunStartChecks (AppGlobals::hMutex).
void CloseInstanceMutex();
