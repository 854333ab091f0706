// The simulator's thread checks: blocked reads end on unplug and close, overlapping use of one
// handle by two threads is reported, and held feature reports wait for their release.
#include "sim/mouse/sim_mouse.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using simmouse::ViolationKind;
using namespace std::chrono_literals;

class SimulatorThreadTest : public ::testing::Test {
protected:
    void SetUp() override { simmouse::reset(); }
    void TearDown() override { simmouse::reset(); }

    static size_t count(ViolationKind kind) {
        size_t n = 0;
        for (const auto& v : simmouse::violations()) {
            n += v.kind == kind;
        }
        return n;
    }
};

// Waits until the reader is inside its read (the simulator knows it as a pending read).
void waitUntilBlocked(const std::atomic<bool>& started) {
    while (!started) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(50ms);
}

TEST_F(SimulatorThreadTest, UnplugWakesABlockedReaderWithAnError) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    std::atomic<bool> started{false};
    int result = 0;
    std::thread reader([&] {
        unsigned char buf[8];
        started = true;
        result = hid_read(h, buf, sizeof buf);
    });
    waitUntilBlocked(started);
    simmouse::unplug(mouse);
    reader.join();
    EXPECT_EQ(result, -1);
    hid_close(h);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();
}

TEST_F(SimulatorThreadTest, AReportWakesABlockedReader) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    std::atomic<bool> started{false};
    int result = 0;
    unsigned char buf[8] = {};
    std::thread reader([&] {
        started = true;
        result = hid_read_timeout(h, buf, sizeof buf, 5000);
    });
    waitUntilBlocked(started);
    mouse->sendStatus(6, 1);
    reader.join();
    EXPECT_EQ(result, 8);
    EXPECT_EQ(buf[1], 6);
    hid_close(h);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();
}

TEST_F(SimulatorThreadTest, FlagsAHandleClosedDuringAPendingRead) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    std::atomic<bool> started{false};
    int result = 0;
    std::thread reader([&] {
        unsigned char buf[8];
        started = true;
        result = hid_read(h, buf, sizeof buf);
    });
    waitUntilBlocked(started);
    hid_close(h);
    reader.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(count(ViolationKind::CloseDuringRead), 1u);
}

TEST_F(SimulatorThreadTest, FlagsTwoThreadsOnOneHandleButNotOnTwoHandles) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* shared = hid_open_path(mouse->path(2).c_str());
    hid_device* own = hid_open_path(mouse->path(2).c_str());
    const std::vector<uint8_t> mark = [] {
        std::vector<uint8_t> r(16, 0);
        r[0] = 2;
        r[1] = 0xF5;
        return r;
    }();

    std::atomic<bool> started{false};
    std::thread reader([&] {
        unsigned char buf[8];
        started = true;
        hid_read_timeout(own, buf, sizeof buf, 300);
    });
    waitUntilBlocked(started);
    EXPECT_EQ(hid_send_feature_report(shared, mark.data(), mark.size()), 16);
    reader.join();
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();

    started = false;
    std::thread sameHandle([&] {
        unsigned char buf[8];
        started = true;
        hid_read_timeout(shared, buf, sizeof buf, 300);
    });
    waitUntilBlocked(started);
    EXPECT_EQ(hid_send_feature_report(shared, mark.data(), mark.size()), 16);
    sameHandle.join();
    EXPECT_EQ(count(ViolationKind::ConcurrentUse), 1u);
    hid_close(shared);
    hid_close(own);
}

// Polls until the condition holds; false after five seconds.
bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST_F(SimulatorThreadTest, HeldFeatureReportsWaitUntilReleasedAndResetReleasesThem) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    ASSERT_NE(h, nullptr);
    std::vector<uint8_t> mark(16, 0);
    mark[0] = 2;
    mark[1] = 0xF5;
    simmouse::holdFeatureReports(true);
    std::atomic<int> sent{0};
    std::atomic<int> got{0};
    std::thread sender([&] { sent = hid_send_feature_report(h, mark.data(), mark.size()); });
    std::thread getter([&] {
        std::vector<uint8_t> reply(16, 0);
        reply[0] = 2;
        got = hid_get_feature_report(h, reply.data(), reply.size());
    });
    ASSERT_TRUE(waitFor([] { return simmouse::heldFeatureReportCalls() == 2; }));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(mouse->log().empty()) << "a held report reached the mouse";
    // Other calls are not held.
    unsigned char buf[8];
    EXPECT_EQ(hid_read_timeout(h, buf, sizeof buf, 0), 0);

    simmouse::holdFeatureReports(false);
    sender.join();
    getter.join();
    EXPECT_EQ(sent, 16);
    EXPECT_EQ(got, 16);
    EXPECT_EQ(mouse->log().size(), 2u);
    EXPECT_EQ(simmouse::heldFeatureReportCalls(), 0);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();

    // A reset lets a held call end before it unplugs everything.
    simmouse::holdFeatureReports(true);
    std::thread late([&] { sent = hid_send_feature_report(h, mark.data(), mark.size()); });
    ASSERT_TRUE(waitFor([] { return simmouse::heldFeatureReportCalls() == 1; }));
    simmouse::reset();
    late.join();
    EXPECT_EQ(sent, 16);
    auto next = simmouse::plugMouse(1, 2, 3);
    hid_device* fresh = hid_open_path(next->path(2).c_str());
    EXPECT_EQ(hid_send_feature_report(fresh, mark.data(), mark.size()), 16) << "held after reset";
    hid_close(fresh);
}

}  // namespace
