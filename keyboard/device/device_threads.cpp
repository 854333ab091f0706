#include "keyboard/device/device_threads.h"

#include "keyboard/device/device_events.h"
#include "keyboard/device/device_monitor.h"
#include "keyboard/device/device_thread_context.h"
#include "keyboard/device/keyboard_link.h"

namespace {

// Carries out the queued status-icon changes one at a time until stopped.
void RunStatusIconWorker(StatusIconQueue& queue, const StopSignal& stop) {
    uint16_t code = 0;
    while (queue.Take(stop, &code)) {
        StatusIconThread(code);
    }
}

void StopAll(DeviceThreadContext& t) {
    t.statusIcons.Close();
    t.monitorThread.StopAndJoin();
    t.eventThread.StopAndJoin();
    t.statusIconThread.StopAndJoin();
}

}  // namespace

bool StartDeviceThreads(MainWindowPort* port, Sleeper* sleeper) {
    DeviceThreadContext& t = DeviceThreads();
    std::lock_guard<std::mutex> control(t.control);
    if (port == nullptr || t.port.load() != nullptr) {
        return false;
    }
    t.port.store(port);
    t.sleeper.store(sleeper != nullptr ? sleeper : &GetSystemSleeper());
    t.statusIcons.Open();
    const bool started =
        t.eventThread.Start([](const StopSignal&) { DeviceEventThread(); },
                            [] { g_eventDevice.CancelTransfers(); }) &&
        t.monitorThread.Start([](const StopSignal&) { DeviceMonitorThread(); },
                              [] {
                                  // Commands then return 0 at once instead of retrying.
                                  g_bDeviceReady.store(0);
                                  g_cmdDevice.CancelTransfers();
                              }) &&
        t.statusIconThread.Start(
            [&t](const StopSignal& stop) { RunStatusIconWorker(t.statusIcons, stop); },
            [&t] { t.statusIcons.Wake(); });
    if (!started) {
        StopAll(t);
        t.port.store(nullptr);
        t.sleeper.store(nullptr);
        return false;
    }
    return true;
}

void StopDeviceThreads() {
    DeviceThreadContext& t = DeviceThreads();
    std::lock_guard<std::mutex> control(t.control);
    StopAll(t);
    // Nothing uses the interfaces any more.
    DisconnectCommandInterface();
    g_cmdDevice.FreeDeviceList();
    g_eventDevice.Close();
    g_eventDevice.FreeDeviceList();
    t.port.store(nullptr);
    t.sleeper.store(nullptr);
}

bool IsDeviceMonitorRunning() {
    return DeviceThreads().monitorThread.IsRunning();
}

bool IsDeviceEventThreadRunning() {
    return DeviceThreads().eventThread.IsRunning();
}
