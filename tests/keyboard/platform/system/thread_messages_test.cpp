// Message queues of threads: posting, waiting, peeking, and the stop that ends a wait.

#include "keyboard/platform/system/thread_messages.h"

#include "keyboard/platform/system/thread.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Taken {
    int result;
    ThreadMessage msg;
};

TEST(ThreadMessages, AStartedThreadTakesPostsInOrderAndPeekLeavesOrTakesTheFirst) {
    std::promise<void> posted;
    std::shared_future<void> allPosted = posted.get_future().share();
    std::vector<Taken> taken;
    bool peekedLeft = false;
    bool peekedTaken = false;
    bool emptyAfter = true;
    StoppableThread thread;
    ASSERT_TRUE(thread.Start([&](const StopSignal&) {
        allPosted.wait();
        ThreadMessage first;
        peekedLeft = PeekMessage(&first, PM_NOREMOVE) && first.message == 1025;
        Taken t{};
        t.result = GetMessage(&t.msg);
        taken.push_back(t);  // the peeked message is still the first one taken
        ThreadMessage second;
        peekedTaken = PeekMessage(&second, PM_REMOVE) && second.message == 1026;
        for (int i = 0; i < 2; ++i) {
            Taken next{};
            next.result = GetMessage(&next.msg);
            taken.push_back(next);
        }
        emptyAfter = !PeekMessage(nullptr, PM_NOREMOVE);
    }));
    // The queue exists from the start on: no wait for the thread to make it.
    const uint32_t id = thread.ThreadId();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(PostThreadMessage(id, 1025, 1, -1));
    EXPECT_TRUE(PostThreadMessage(id, 1026, 2, -2));
    EXPECT_TRUE(PostThreadMessage(id, 7, 3, -3));
    EXPECT_TRUE(PostThreadMessage(id, 8, 4, -4));
    posted.set_value();
    ASSERT_TRUE(thread.WaitUntilFinished(30s));
    thread.StopAndJoin();
    EXPECT_TRUE(peekedLeft);
    EXPECT_TRUE(peekedTaken);
    EXPECT_TRUE(emptyAfter);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].msg.message, 1025u);
    EXPECT_EQ(taken[0].msg.wParam, 1u);
    EXPECT_EQ(taken[0].msg.lParam, -1);
    EXPECT_EQ(taken[1].msg.message, 7u);
    EXPECT_EQ(taken[1].msg.lParam, -3);
    EXPECT_EQ(taken[2].msg.message, 8u);
    EXPECT_EQ(taken[2].result, 1);
    // The queue went with the routine.
    EXPECT_FALSE(PostThreadMessage(id, 1025, 0, 0));
}

TEST(ThreadMessages, AStopEndsTheWaitWhenItComesAtAnyMoment) {
    // Stops at every point: before the wait, during it, between messages. A stop that were
    // missed would leave GetMessage waiting and StopAndJoin with it.
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> results{-1};
        StoppableThread thread;
        ASSERT_TRUE(thread.Start([&](const StopSignal&) {
            ThreadMessage msg;
            int got = 0;
            while (GetMessage(&msg) == 1)
                ++got;
            results = got;
        }));
        for (int i = 0; i < round % 4; ++i)
            PostThreadMessage(thread.ThreadId(), 1025, 0, 0);
        if (round % 3 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(round * 10));
        if (round % 2 == 0)
            thread.RequestStop();
        thread.StopAndJoin();
        EXPECT_GE(results.load(), 0) << round;
    }
}

TEST(ThreadMessages, AStartedThreadCanStartAgainWithAQueueOfItsOwn) {
    StoppableThread thread;
    auto waitForOne = [](const StopSignal&) {
        ThreadMessage msg;
        GetMessage(&msg);
    };
    ASSERT_TRUE(thread.Start(waitForOne));
    const uint32_t first = thread.ThreadId();
    EXPECT_TRUE(PostThreadMessage(first, 1, 0, 0));
    ASSERT_TRUE(thread.WaitUntilFinished(30s));
    thread.StopAndJoin();
    ASSERT_TRUE(thread.Start(waitForOne));
    const uint32_t second = thread.ThreadId();
    EXPECT_NE(second, first);
    EXPECT_FALSE(PostThreadMessage(first, 1, 0, 0));
    thread.StopAndJoin();
    EXPECT_FALSE(PostThreadMessage(second, 1, 0, 0));
}

TEST(ThreadMessages, APlainThreadHasAQueueFromItsFirstPeekUntilItEnds) {
    std::promise<uint32_t> idKnown;
    std::promise<void> peeked;
    std::promise<void> mayEnd;
    std::shared_future<void> end = mayEnd.get_future().share();
    std::atomic<int> got{0};
    std::thread plain([&] {
        idKnown.set_value(GetCurrentThreadId());
        std::this_thread::sleep_for(1ms);
        PeekMessage(nullptr, PM_NOREMOVE);
        peeked.set_value();
        end.wait();
        ThreadMessage msg;
        while (PeekMessage(&msg, PM_REMOVE))
            got = static_cast<int>(msg.wParam);
    });
    const uint32_t id = idKnown.get_future().get();
    EXPECT_NE(id, GetCurrentThreadId());
    peeked.get_future().wait();
    EXPECT_TRUE(PostThreadMessage(id, 2, 42, 0));
    mayEnd.set_value();
    plain.join();
    EXPECT_EQ(got.load(), 42);
    EXPECT_FALSE(PostThreadMessage(id, 2, 0, 0));
    EXPECT_FALSE(PostThreadMessage(0, 2, 0, 0));
}

TEST(ThreadMessages, AFullQueueRefusesMorePosts) {
    StoppableThread thread;
    std::promise<void> filled;
    std::shared_future<void> full = filled.get_future().share();
    std::atomic<size_t> taken{0};
    ASSERT_TRUE(thread.Start([&](const StopSignal&) {
        full.wait();
        while (PeekMessage(nullptr, PM_REMOVE))
            ++taken;
    }));
    size_t accepted = 0;
    while (PostThreadMessage(thread.ThreadId(), 3, accepted, 0) && accepted <= kThreadQueueLimit)
        ++accepted;
    EXPECT_EQ(accepted, kThreadQueueLimit);
    filled.set_value();
    ASSERT_TRUE(thread.WaitUntilFinished(30s));
    thread.StopAndJoin();
    EXPECT_EQ(taken.load(), kThreadQueueLimit);
}

}  // namespace
