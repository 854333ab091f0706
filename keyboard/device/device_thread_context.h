#pragma once

// What the device threads share while they run: the main-window port and sleeper given at start,
// the threads themselves (whose stop signals the routines check) and the queue of status-icon
// changes. StartDeviceThreads and StopDeviceThreads (device_threads.h) fill and empty it.

#include "keyboard/platform/system/sleeper.h"
#include "keyboard/platform/system/thread.h"
#include "keyboard/platform/window/device_port.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// The port and sleeper given at start; null port and the system sleeper while the threads are
// not started. Every pause of the device layer goes through DeviceSleeper, those of Apply and
// of the firmware prompt too. Any thread.
MainWindowPort* DeviceMainPort();
Sleeper& DeviceSleeper();
// The stop signals of the monitor and the event thread, and whether the monitor's is set
// (StopDeviceThreads has begun).
const StopSignal& DeviceMonitorSignal();
const StopSignal& DeviceEventSignal();
bool DeviceMonitorStopping();
// Has the monitor run its presence check now rather than at the end of its pause (at its next
// pause when it is busy). Any thread.
void WakeDeviceMonitor();
// The quick presence checks a wake asks for (WakeDeviceMonitor). TakeMonitorRecheck takes one;
// false when none is left. ClearMonitorRechecks drops those left (no keyboard is ready). Monitor
// thread.
constexpr int MONITOR_RECHECKS = 5;
bool TakeMonitorRecheck();
void ClearMonitorRechecks();
// Queues a tray-icon change for the status-icon worker; false when the worker does not run.
bool QueueStatusIconChange(uint16_t code);

// --- for the start and stop of the threads -----------------------------------------------------

// Status-icon changes in the order they were queued, taken by the worker one at a time.
class StatusIconQueue {
public:
    // False while closed.
    bool Queue(uint16_t code);
    // Waits for the next change; false once stop is set.
    bool Take(const StopSignal& stop, uint16_t* code);
    // Empties the queue and accepts changes (before the worker starts).
    void Open();
    // Ends the wait of Take once the stop signal is set.
    void Wake();
    // Refuses and drops changes (before the worker stops).
    void Close();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<uint16_t> codes_;
    bool accepting_ = false;
};

struct DeviceThreadContext {
    std::mutex control;  // serialises start and stop
    std::atomic<MainWindowPort*> port{nullptr};
    std::atomic<Sleeper*> sleeper{nullptr};
    StoppableThread eventThread;
    StoppableThread monitorThread;
    StoppableThread statusIconThread;
    StatusIconQueue statusIcons;
};

// Never destroyed: production does not stop the threads before exit-time destruction.
DeviceThreadContext& DeviceThreads();
