#pragma once

// The device event thread: listens on the keyboard's consumer-control interface for the event
// reports that the keyboard sends when its own keys change the profile or the lighting, and
// turns them into timers and tray-icon changes on the main window.

#include "keyboard/device/input_usage_table.h"
#include "keyboard/platform/window/window_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Event codes: the first usage of an event report.
enum DeviceEvent : uint16_t {
    EVT_RELOAD = 0x0401,           // timer 1051: reload the lighting state
    EVT_PROFILE_CHANGED = 0x0402,  // timer 1053: the keyboard switched profile
    EVT_STATUS_ICON_OFF = 0x1810,  // tray icon back to the remembered icon
    EVT_STATUS_ICON_ON = 0x1811,   // tray icon 142
};

// One-shot timers of the main window that the events set (elapse 0).
constexpr UINT_PTR TIMER_RELOAD = 1051;
constexpr UINT_PTR TIMER_PROFILE_CHANGED = 1053;

// Pause before the interfaces are searched again after the listening ended.
constexpr unsigned EVENT_RETRY_PERIOD_MS = 1000;
// Pause after each status-icon change.
constexpr unsigned STATUS_ICON_PAUSE_MS = 1;

// The event thread's routine (StartDeviceThreads runs it): while the enumeration succeeds,
// listens on the first consumer-control interface of the keyboard until a read fails (then,
// unless stopping, wakes the monitor for its presence check while a keyboard is ready), then
// pauses 1000 ms. Returns when an enumeration fails or the thread is stopped.
void DeviceEventThread();

// The event code of one event report of the interface that pd and its input usage table
// describe: the first usage its first table entry reads from the report, 0 when it reads none.
// -1 when that entry is not a button entry of the report's id or the report does not parse, so
// that a report of another collection never repeats the previous event. Pure; any thread.
int DecodeEventReport(const HidPreparsedData& pd, const std::vector<HidUsageData>& table,
                      const uint8_t* report, size_t length);

// Acts on one event code (timers 1051 and 1053, status-icon changes; nothing for any other
// code). Event thread.
void HandleDeviceEvent(uint16_t code);

// Has the status-icon change of event 0x1810 or 0x1811 carried out; changes run one at a
// time, in the order asked. Other codes are ignored. Any thread.
void StartStatusIconThread(uint16_t code);

// One status-icon change: tray icon (code == 0x1811, 0), then a 1 ms pause. Run by the
// status-icon worker only.
void StatusIconThread(uint16_t code);
