// The simulator's thread checks: blocked reads end on unplug and close, and overlapping use of
// one handle by two threads is reported.
#include "sim/mouse/sim_mouse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

}  // namespace
