// A send blocked on a window whose thread never answers ends at shutdown.
#include "tests/keyboard/platform/window/window_test_util.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

TEST(Shutdown, BlockedAndLaterSendsGiveUpWithZero) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const HWND h = wnd.GetSafeHwnd();
    // The GUI thread does not pump: the send stays blocked until shutdown begins.
    auto blocked = std::async(std::launch::async, [h] { return SendMessage(h, WM_USER, 1, 0); });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    BeginPlatformShutdown();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    auto later = std::async(std::launch::async, [h] { return SendMessage(h, WM_USER, 1, 0); });
    ASSERT_EQ(later.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(later.get(), 0);
    // The abandoned call never runs its handler afterwards.
    PumpFor(30);
    EXPECT_TRUE(wnd.Of(WM_USER).empty());
    // The window's own thread still calls directly.
    EXPECT_EQ(wnd.SendMessage(WM_USER), 0);
    EXPECT_EQ(wnd.Of(WM_USER).size(), 1u);
}

}  // namespace
