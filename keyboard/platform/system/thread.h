#pragma once

// Threads that run until the program shuts down. Production starts them and never stops them
// before shutdown; shutdown and tests stop them: a stop request sets the thread's stop signal
// (which ends its pauses and its GetMessage waits), then the cancel hook given at start ends
// whatever the routine may be blocked in, again and again until the routine has returned; then
// the thread is joined. Each started thread has a message queue (thread_messages.h) from Start
// on, so messages may be posted to it at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A one-way stop request that pausing threads wait on. It also carries wake-ups: a wake ends
// the thread's current pause early, or its next one when it is not pausing, without stopping it.
class StopSignal {
public:
    // Sets the signal and ends every WaitFor. Any thread.
    void Request();
    bool IsRequested() const { return requested_.load(); }
    // Ends the current or the next WaitFor once, leaving the signal clear. Wakes given before
    // that WaitFor count as one. Any thread.
    void Wake();
    // Waits up to timeout, until the signal is set, or until a wake, which it takes; true only
    // when the signal is set.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    // Clears the signal and any wake; only while no thread uses it (before a thread is started
    // again).
    void Reset();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::atomic<bool> requested_{false};
    mutable bool woken_ = false;  // guarded by mutex_; taken by the waiter
};

class StoppableThread {
public:
    using Routine = std::function<void(const StopSignal&)>;

    StoppableThread() = default;
    // Stops and joins a thread that is still there.
    ~StoppableThread();
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    // Runs routine on a new thread with this thread's stop signal. cancel, when given, is
    // called by StopAndJoin (on the stopping thread) to end a blocking call of the routine.
    // False when a thread was started and not joined yet, or none can be created.
    bool Start(Routine routine, std::function<void()> cancel = {});
    // The id of the thread started last, for PostThreadMessage; 0 before the first Start.
    uint32_t ThreadId() const { return threadId_.load(); }
    // Sets the stop signal; the routine returns at its next check. Any thread.
    void RequestStop();
    // Ends the routine's current pause on its stop signal early, or its next one. Any thread.
    void Wake() { stop_.Wake(); }
    // Sets the stop signal, calls the cancel hook every cancelPeriod until the routine has
    // returned, then joins and clears the signal for a later Start. Returns at once when no
    // thread was started. Never from the routine itself.
    void StopAndJoin(std::chrono::milliseconds cancelPeriod = std::chrono::milliseconds(10));
    // True from Start until the routine has returned (it may return by itself).
    bool IsRunning() const { return running_.load(); }
    // Waits up to timeout for the routine to return; true when it has (or none runs).
    bool WaitUntilFinished(std::chrono::milliseconds timeout) const;
    const StopSignal& Signal() const { return stop_; }

private:
    StopSignal stop_;
    std::function<void()> cancel_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<uint32_t> threadId_{0};
    mutable std::mutex finishMutex_;
    mutable std::condition_variable finished_;
    std::mutex controlMutex_;  // serialises Start and StopAndJoin
};
