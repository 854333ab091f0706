// Stoppable threads, stop signals, the system sleeper and the re-entrant lock.

#include "keyboard/platform/system/thread.h"

#include "keyboard/platform/system/critical_section.h"
#include "keyboard/platform/system/sleeper.h"
#include "tests/keyboard/platform/system/recording_sleeper.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A blocking call like a transfer with an infinite time-out: only a cancel that comes while
// the call waits ends it; one that comes before the call is not seen.
class BlockingCall {
public:
    // Returns false when cancelled.
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t generation = generation_;
        changed_.wait(lock, [&] { return generation_ != generation; });
        return false;
    }
    void Cancel() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++generation_;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t generation_ = 0;
};

TEST(StoppableThread, StopEndsARoutineBlockedInACallThatMissesAnEarlyCancel) {
    // The stop lands after the routine checked its signal and before it blocks: the first
    // cancel is lost, and only a cancel repeated while it waits ends the call.
    BlockingCall call;
    std::atomic<bool> checked{false};
    std::atomic<int> calls{0};
    StoppableThread thread;
    ASSERT_TRUE(thread.Start(
        [&](const StopSignal& stop) {
            while (!stop.IsRequested()) {
                checked = true;
                std::this_thread::sleep_for(30ms);  // between the check and the call
                ++calls;
                call.Wait();
            }
        },
        [&] { call.Cancel(); }));
    while (!checked.load()) {
        std::this_thread::yield();
    }
    thread.StopAndJoin(1ms);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(calls.load(), 1);
}

TEST(StoppableThread, RoutineThatEndsByItselfIsJoinedAndTheThreadCanStartAgain) {
    StoppableThread thread;
    std::atomic<int> runs{0};
    auto routine = [&](const StopSignal& stop) {
        ++runs;
        EXPECT_FALSE(stop.IsRequested());
    };
    ASSERT_TRUE(thread.Start(routine));
    EXPECT_TRUE(thread.WaitUntilFinished(10s));
    EXPECT_FALSE(thread.IsRunning());
    // Not joined yet: a second start is refused.
    EXPECT_FALSE(thread.Start(routine));
    thread.StopAndJoin();
    // Joined, and the signal is clear again for the next run.
    ASSERT_TRUE(thread.Start(routine));
    EXPECT_TRUE(thread.WaitUntilFinished(10s));
    thread.StopAndJoin();
    EXPECT_EQ(runs.load(), 2);
    // Nothing started: returns at once.
    thread.StopAndJoin();
}

TEST(StoppableThread, PausesOfTheRoutineEndAtTheStopAndTheDestructorJoins) {
    std::atomic<int> result{-1};
    {
        SystemSleeper sleeper;  // outlives the thread, which the destructor joins
        StoppableThread thread;
        ASSERT_TRUE(thread.Start(
            [&](const StopSignal& stop) { result = sleeper.Sleep(3600 * 1000, &stop) ? 1 : 0; }));
        EXPECT_FALSE(thread.WaitUntilFinished(20ms));
    }  // an hour's pause: only the stop can end it
    EXPECT_EQ(result.load(), 0);
}

TEST(StoppableThread, RequestStopFromTheRoutineItself) {
    StoppableThread thread;
    std::atomic<bool> sawStop{false};
    ASSERT_TRUE(thread.Start([&](const StopSignal& stop) {
        thread.RequestStop();
        sawStop = stop.IsRequested();
    }));
    EXPECT_TRUE(thread.WaitUntilFinished(10s));
    thread.StopAndJoin();
    EXPECT_TRUE(sawStop.load());
}

TEST(StopSignal, WaitsAndSleepsEndWhenRequested) {
    StopSignal stop;
    EXPECT_FALSE(stop.WaitFor(1ms));
    SystemSleeper sleeper;
    EXPECT_TRUE(sleeper.Sleep(1, &stop));
    EXPECT_TRUE(sleeper.Sleep(1, nullptr));
    stop.Request();
    EXPECT_TRUE(stop.IsRequested());
    EXPECT_TRUE(stop.WaitFor(3600s));
    EXPECT_FALSE(sleeper.Sleep(3600 * 1000, &stop));
    stop.Reset();
    EXPECT_FALSE(stop.IsRequested());
}

TEST(StopSignal, AWakeEndsOnePauseWithoutStopping) {
    StopSignal stop;
    SystemSleeper sleeper;
    // Given before the pause: it ends the next one at once, and wakes do not pile up.
    stop.Wake();
    stop.Wake();
    EXPECT_TRUE(sleeper.Sleep(3600 * 1000, &stop));
    EXPECT_FALSE(stop.IsRequested());
    const auto from = std::chrono::steady_clock::now();
    EXPECT_FALSE(stop.WaitFor(20ms));
    EXPECT_GE(std::chrono::steady_clock::now() - from, 20ms) << "a second wake was kept";

    // Given during the pause, from another thread.
    StoppableThread thread;
    std::atomic<int> passes{0};
    ASSERT_TRUE(thread.Start([&](const StopSignal& signal) {
        while (sleeper.Sleep(3600 * 1000, &signal))
            ++passes;
    }));
    thread.Wake();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (passes.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    thread.StopAndJoin();
    EXPECT_EQ(passes.load(), 1);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(RecordingSleeper, RecordsEachPauseWithItsThread) {
    RecordingSleeper sleeper(1000);
    StopSignal stop;
    EXPECT_TRUE(sleeper.Sleep(100, &stop));
    std::thread other([&] { sleeper.Sleep(1000, nullptr); });
    other.join();
    ASSERT_EQ(sleeper.Pauses().size(), 2u);
    EXPECT_EQ(sleeper.Count(100, std::this_thread::get_id()), 1u);
    EXPECT_EQ(sleeper.Count(1000, std::this_thread::get_id()), 0u);
    EXPECT_EQ(sleeper.Count(1000), 1u);
    EXPECT_TRUE(sleeper.WaitForPauses(1000, 1, 0ms));
    stop.Request();
    EXPECT_FALSE(sleeper.Sleep(100, &stop));
}

TEST(CriticalSection, TheOwnerTakesItAgainAndOthersWaitForEveryRelease) {
    CriticalSection cs;
    std::atomic<bool> otherHasIt{false};
    std::thread other;
    {
        CriticalSectionLock outer(cs);
        {
            CriticalSectionLock inner(cs);  // re-entry on the same thread
            other = std::thread([&] {
                CriticalSectionLock lock(cs);
                otherHasIt = true;
            });
            std::this_thread::sleep_for(20ms);
            EXPECT_FALSE(otherHasIt.load());
        }
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(otherHasIt.load());  // one hold is still there
    }
    other.join();
    EXPECT_TRUE(otherHasIt.load());
}

}  // namespace
