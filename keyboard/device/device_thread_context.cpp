#include "keyboard/device/device_thread_context.h"

#include <atomic>

namespace {

std::atomic<int> g_monitorRechecks{0};

}  // namespace

bool StatusIconQueue::Queue(uint16_t code) {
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

bool StatusIconQueue::Take(const StopSignal& stop, uint16_t* code) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !codes_.empty() || stop.IsRequested(); });
    if (stop.IsRequested()) {
        return false;
    }
    *code = codes_.front();
    codes_.pop_front();
    return true;
}

void StatusIconQueue::Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.clear();
    accepting_ = true;
}

void StatusIconQueue::Wake() {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

void StatusIconQueue::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    codes_.clear();
}

DeviceThreadContext& DeviceThreads() {
    static DeviceThreadContext* threads = new DeviceThreadContext();
    return *threads;
}

MainWindowPort* DeviceMainPort() {
    return DeviceThreads().port.load();
}

Sleeper& DeviceSleeper() {
    Sleeper* sleeper = DeviceThreads().sleeper.load();
    return sleeper != nullptr ? *sleeper : GetSystemSleeper();
}

const StopSignal& DeviceMonitorSignal() {
    return DeviceThreads().monitorThread.Signal();
}

const StopSignal& DeviceEventSignal() {
    return DeviceThreads().eventThread.Signal();
}

bool DeviceMonitorStopping() {
    return DeviceMonitorSignal().IsRequested();
}

void WakeDeviceMonitor() {
    g_monitorRechecks.store(MONITOR_RECHECKS);
    DeviceThreads().monitorThread.Wake();
}

bool TakeMonitorRecheck() {
    int left = g_monitorRechecks.load();
    while (left > 0 && !g_monitorRechecks.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

void ClearMonitorRechecks() {
    g_monitorRechecks.store(0);
}

bool QueueStatusIconChange(uint16_t code) {
    return DeviceThreads().statusIcons.Queue(code);
}
