#include "keyboard/platform/system/thread.h"

#include "keyboard/platform/system/thread_messages.h"

#include <system_error>

void StopSignal::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_.store(true);
    }
    changed_.notify_all();
}

void StopSignal::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

bool StopSignal::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return requested_.load() || woken_; });
    woken_ = false;
    return requested_.load();
}

void StopSignal::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.store(false);
    woken_ = false;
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
    const uint32_t id = CreateThreadQueue();
    threadId_.store(id);
    try {
        thread_ = std::thread([this, id, routine = std::move(routine)] {
            AdoptThreadQueue(id, &stop_);
            routine(stop_);
            ReleaseThreadQueue();
            {
                std::lock_guard<std::mutex> lock(finishMutex_);
                running_.store(false);
            }
            finished_.notify_all();
        });
    } catch (const std::system_error&) {
        DestroyThreadQueue(id);
        running_.store(false);
        return false;
    }
    return true;
}

void StoppableThread::RequestStop() {
    stop_.Request();
    WakeThreadQueue(threadId_.load());
}

void StoppableThread::StopAndJoin(std::chrono::milliseconds cancelPeriod) {
    std::lock_guard<std::mutex> control(controlMutex_);
    if (!thread_.joinable()) {
        return;
    }
    stop_.Request();
    WakeThreadQueue(threadId_.load());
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
