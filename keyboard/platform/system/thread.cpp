#include "keyboard/platform/system/thread.h"

#include <system_error>

void StopSignal::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_.store(true);
    }
    changed_.notify_all();
}

bool StopSignal::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return requested_.load(); });
}

void StopSignal::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.store(false);
}

StoppableThread::~StoppableThread() {
    StopAndJoin();
}

bool StoppableThread::Start(Routine routine, std::function<void()> cancel) {
    std::lock_guard<std::mutex> control(controlMutex_);
    if (thread_.joinable() || !routine) {
        return false;
    }
    cancel_ = std::move(cancel);
    running_.store(true);
    try {
        thread_ = std::thread([this, routine = std::move(routine)] {
            routine(stop_);
            {
                std::lock_guard<std::mutex> lock(finishMutex_);
                running_.store(false);
            }
            finished_.notify_all();
        });
    } catch (const std::system_error&) {
        running_.store(false);
        return false;
    }
    return true;
}

void StoppableThread::RequestStop() {
    stop_.Request();
}

void StoppableThread::StopAndJoin(std::chrono::milliseconds cancelPeriod) {
    std::lock_guard<std::mutex> control(controlMutex_);
    if (!thread_.joinable()) {
        return;
    }
    stop_.Request();
    // A cancel that comes just before the routine enters a blocking call is not seen by that
    // call, so the hook is repeated until the routine has returned.
    while (!WaitUntilFinished(std::chrono::milliseconds(0))) {
        if (cancel_) {
            cancel_();
        }
        WaitUntilFinished(cancelPeriod);
    }
    thread_.join();
    cancel_ = nullptr;
    stop_.Reset();
}

bool StoppableThread::WaitUntilFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(finishMutex_);
    return finished_.wait_for(lock, timeout, [this] { return !running_.load(); });
}
