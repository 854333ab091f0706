// SIGTERM, SIGINT and SIGHUP handed to the GUI thread's event loop, from the thread they hit
// and from another one; without a handler their default end comes back.
#include "keyboard/platform/window/end_signals.h"

#include "tests/support/pump_until.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <thread>

namespace {

TEST(EndSignals, EachSignalRunsTheHandlerOnTheGuiThreadThenTheDefaultComesBack) {
    std::atomic<int> runs{0};
    std::atomic<bool> onGuiThread{true};
    const std::thread::id gui = std::this_thread::get_id();
    SetEndSignalHandler([&] {
        if (std::this_thread::get_id() != gui)
            onGuiThread = false;
        ++runs;
    });
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int before = runs.load();
        // From another thread, as the kernel may pick any thread of the process.
        std::thread([signal] { ::raise(signal); }).join();
        ASSERT_TRUE(PumpUntil([&] { return runs.load() > before; }, 20000));
        ::raise(signal);
        ASSERT_TRUE(PumpUntil([&] { return runs.load() > before + 1; }, 20000));
    }
    EXPECT_TRUE(onGuiThread.load());

    SetEndSignalHandler({});
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
}

// In a child: a signal found ignored stays ignored, the others are taken over and given back.
[[noreturn]] void IgnoredSignalStaysIgnored() {
    ::signal(SIGHUP, SIG_IGN);
    SetEndSignalHandler([] {});
    struct sigaction hup {};
    struct sigaction term {};
    ::sigaction(SIGHUP, nullptr, &hup);
    ::sigaction(SIGTERM, nullptr, &term);
    SetEndSignalHandler({});
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    const bool kept = hup.sa_handler == SIG_IGN && after.sa_handler == SIG_IGN;
    std::_Exit(kept && term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN ? 0 : 1);
}

// A signal the process was started ignoring (a shell's background job) is not taken over.
TEST(EndSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(IgnoredSignalStaysIgnored(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
