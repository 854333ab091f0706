// SIGTERM and SIGINT handed to the GUI thread's event loop, raised on it and on another thread;
// with no handler their default end comes back.
#include "mouse/platform/quit_signals.h"

#include "tests/support/pump_until.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {

TEST(QuitSignals, EachSignalRunsTheHandlerOnTheGuiThreadUntilTheDefaultComesBack) {
    std::atomic<int> runs{0};
    std::atomic<bool> offGuiThread{false};
    const std::thread::id gui = std::this_thread::get_id();
    ASSERT_TRUE(routeQuitSignals([&] {
        if (std::this_thread::get_id() != gui)
            offGuiThread = true;
        ++runs;
    }));
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const int before = runs.load();
        std::thread([signal] { ::raise(signal); }).join();
        ASSERT_TRUE(PumpUntil([&] { return runs.load() > before; }, 20000));
        ::raise(signal);
        ASSERT_TRUE(PumpUntil([&] { return runs.load() > before + 1; }, 20000));
    }
    EXPECT_FALSE(offGuiThread.load());

    EXPECT_FALSE(routeQuitSignals({}));
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
}

// In a child: SIGINT ignored by whoever started the process stays ignored, SIGTERM is taken.
[[noreturn]] void ignoredInterruptStaysIgnored() {
    ::signal(SIGINT, SIG_IGN);
    routeQuitSignals([] {});
    struct sigaction interrupt {};
    struct sigaction terminate {};
    ::sigaction(SIGINT, nullptr, &interrupt);
    ::sigaction(SIGTERM, nullptr, &terminate);
    routeQuitSignals({});
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    const bool kept = interrupt.sa_handler == SIG_IGN && after.sa_handler == SIG_IGN;
    const bool taken = terminate.sa_handler != SIG_DFL && terminate.sa_handler != SIG_IGN;
    std::_Exit(kept && taken ? 0 : 1);
}

TEST(QuitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(ignoredInterruptStaysIgnored(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
