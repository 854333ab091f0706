#pragma once

// The device monitor thread: finds the keyboard's command interface, keeps it open while the
// keyboard is present and reports every attach and detach to the application.

#include "keyboard/platform/window/window_types.h"

#include <cstdint>

// Pauses of the monitor: before the first search when started with "/Start", between
// presence checks while the keyboard is present, between searches while it is absent. An
// unplug is seen at once through the event thread, whose read fails and wakes the monitor
// (WakeDeviceMonitor); the timed presence check is the safety net for the rest.
constexpr unsigned MONITOR_START_PAUSE_MS = 10;
constexpr unsigned MONITOR_PRESENT_PERIOD_MS = 2000;
constexpr unsigned MONITOR_ABSENT_PERIOD_MS = 1000;
// After a wake that found the keyboard still there, MONITOR_RECHECKS (device_thread_context.h)
// presence checks follow quickly: the node of an unplugged keyboard can outlast the failed read
// by a moment.
constexpr unsigned MONITOR_RECHECK_PERIOD_MS = 100;

// Tray icons that the attach and detach handling sets (status flag 0).
constexpr UINT TRAY_ICON_NO_KEYBOARD = 128;
constexpr UINT TRAY_ICON_KEYBOARD = 141;

// The monitor's routine (StartDeviceThreads runs it): a wake-up probe, then a search every
// 1000 ms while no keyboard is ready and a presence check every 2000 ms, or at once when woken,
// while one is. Returns when an enumeration fails or the thread is stopped.
void DeviceMonitorThread();

// Forwards to OnDeviceConnectChanged. Monitor thread only.
void ReportDeviceConnect(int attached);

// The attach and detach handling; a report of the state already recorded in
// AppGlobals::bKeyboardAttached does nothing. Attach: reads the factory key matrix into
// g_defaultMatrix (a failure shows "MAIN_DEFAULT_MATRIX_PROMPT" and keeps the old one) and the
// settings block (AppGlobals::nMacroSpace), sends 'PROF', sets tray icon 141. Detach: device
// profile -1, closes the sub-dialogs, hides the main window, sets tray icon 128. Then records
// the state and, the first time only and unless started with "/Start", posts 'OPEN' for an
// attach. Monitor thread; talks to the main window through DeviceMainPort().
void OnDeviceConnectChanged(int attached);
