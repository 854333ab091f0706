#include "keyboard/device/device_threads.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "keyboard/device/device_events.h"
#include "keyboard/device/device_monitor.h"
#include "keyboard/device/keyboard_link.h"

namespace {

// Carries out status-icon changes one at a time, in the order they were queued.
class StatusIconWorker {
public:
    bool Queue(uint16_t code) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!accepting_) {
                return false;
            }
            codes_.push_back(code);
        }
        changed_.notify_all();
        return true;
    }

    void Run(const StopSignal& stop) {
        for (;;) {
            uint16_t code = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return !codes_.empty() || stop.IsRequested(); });
                if (stop.IsRequested()) {
                    return;
                }
                code = codes_.front();
                codes_.pop_front();
            }
            StatusIconThread(code);
        }
    }

    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        codes_.clear();
        accepting_ = true;
    }

    // Ends the wait of Run once the stop signal is set.
    void Wake() {
        { std::lock_guard<std::mutex> lock(mutex_); }
        changed_.notify_all();
    }

    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        accepting_ = false;
        codes_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<uint16_t> codes_;
    bool accepting_ = false;
};

struct DeviceThreads {
    std::mutex control;  // serialises start and stop
    std::atomic<MainWindowPort*> port{nullptr};
    std::atomic<Sleeper*> sleeper{nullptr};
    StoppableThread eventThread;
    StoppableThread monitorThread;
    StoppableThread statusIconThread;
    StatusIconWorker statusIcons;
};

// Never destroyed: production does not stop the threads before exit-time destruction.
DeviceThreads& Threads() {
    static DeviceThreads* threads = new DeviceThreads();
    return *threads;
}

void StopAll(DeviceThreads& t) {
    t.statusIcons.Close();
    t.monitorThread.StopAndJoin();
    t.eventThread.StopAndJoin();
    t.statusIconThread.StopAndJoin();
}

}  // namespace

bool StartDeviceThreads(MainWindowPort* port, Sleeper* sleeper) {
    DeviceThreads& t = Threads();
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
        t.statusIconThread.Start([&t](const StopSignal& stop) { t.statusIcons.Run(stop); },
                                 [&t] { t.statusIcons.Wake(); });
    if (!started) {
        StopAll(t);
        t.port.store(nullptr);
        return false;
    }
    return true;
}

void StopDeviceThreads() {
    DeviceThreads& t = Threads();
    std::lock_guard<std::mutex> control(t.control);
    StopAll(t);
    // Nothing uses the interfaces any more.
    DisconnectCommandInterface();
    g_cmdDevice.FreeDeviceList();
    g_eventDevice.Close();
    g_eventDevice.FreeDeviceList();
    t.port.store(nullptr);
}

bool IsDeviceMonitorRunning() {
    return Threads().monitorThread.IsRunning();
}

bool IsDeviceEventThreadRunning() {
    return Threads().eventThread.IsRunning();
}

MainWindowPort* DeviceMainPort() {
    return Threads().port.load();
}

Sleeper& DeviceSleeper() {
    Sleeper* sleeper = Threads().sleeper.load();
    return sleeper != nullptr ? *sleeper : GetSystemSleeper();
}

const StopSignal& DeviceMonitorSignal() {
    return Threads().monitorThread.Signal();
}

const StopSignal& DeviceEventSignal() {
    return Threads().eventThread.Signal();
}

bool DeviceMonitorStopping() {
    return DeviceMonitorSignal().IsRequested();
}

bool QueueStatusIconChange(uint16_t code) {
    return Threads().statusIcons.Queue(code);
}
