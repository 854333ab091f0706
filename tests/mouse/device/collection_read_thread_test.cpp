// The two readers' handles in use while the GUI thread sends feature reports: no handle is used
// by two threads, each reader sees only its own collection, and closing after the readers have
// stopped never hits a pending read.
#include "tests/mouse/device/hid_fixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

class CollectionReadThreadTest : public HidTest {};

// A reader loop in the shape the reader threads use: a bounded read per pass until stopped.
struct Reader {
    hid_device* handle;
    std::atomic<bool> stop{false};
    std::mutex m;
    std::vector<std::vector<uint8_t>> seen;
    std::thread thread;

    explicit Reader(hid_device* h) : handle(h) {
        thread = std::thread([this] {
            while (!stop) {
                unsigned char buf[8] = {};
                const int n = ReadCollectionReport(handle, buf, sizeof buf, 100);
                if (n > 0) {
                    std::lock_guard lock(m);
                    seen.emplace_back(buf, buf + n);
                }
            }
        });
    }
    void join() {
        stop = true;
        thread.join();
    }
};

TEST_F(CollectionReadThreadTest, ReadersAndSendersNeverShareAHandle) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}});
    for (int cycle = 0; cycle < 5; ++cycle) {
        OpenDevice("KADRIX");
        ASSERT_NE(FeatureDeviceHandle, nullptr);
        Reader pcReader(InputDeviceHandle);
        Reader statusReader(StatusDeviceHandle);
        std::vector<uint8_t> mark(16, 0);
        mark[0] = 2;
        mark[1] = 0xF5;
        for (int i = 0; i < 20; ++i) {
            mouse->sendPcFunction(static_cast<uint8_t>(0x20 + i % 6));
            mouse->sendStatus(2, static_cast<uint8_t>(i % 5));
            mark[2] = static_cast<uint8_t>(i % 2);
            EXPECT_EQ(hid_send_feature_report(FeatureDeviceHandle, mark.data(), mark.size()), 16);
            std::this_thread::sleep_for(2ms);
        }
        // Give the readers time to drain, then stop them before closing.
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < until) {
            std::lock_guard a(pcReader.m), b(statusReader.m);
            if (pcReader.seen.size() == 20 && statusReader.seen.size() == 20) {
                break;
            }
        }
        pcReader.join();
        statusReader.join();
        CloseDevice();

        ASSERT_EQ(pcReader.seen.size(), 20u);
        ASSERT_EQ(statusReader.seen.size(), 20u);
        for (const auto& r : pcReader.seen) {
            EXPECT_EQ(r[0], 6);
            EXPECT_EQ(r[1], 0xFF);
        }
        for (size_t i = 0; i < statusReader.seen.size(); ++i) {
            EXPECT_EQ(statusReader.seen[i][0], 8);
            EXPECT_EQ(statusReader.seen[i][2], i % 5);
        }
    }
    EXPECT_EQ(simmouse::describeViolations(), "");
}

TEST_F(CollectionReadThreadTest, AStreamOfForeignReportsDoesNotHideOwnReports) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}});
    OpenDevice("KADRIX");
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) {
            mouse->sendStatus(2, 1);
            std::this_thread::sleep_for(1ms);
        }
    });
    std::this_thread::sleep_for(20ms);
    mouse->sendPcFunction(0x24);
    const std::vector<uint8_t> got = readCollection(InputDeviceHandle, 1000);
    stop = true;
    chatter.join();
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[2], 0x24);
}

TEST_F(CollectionReadThreadTest, UnplugEndsTheReadersReadsWithAnError) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}});
    OpenDevice("KADRIX");
    std::atomic<int> result{1};
    std::thread reader([&] {
        unsigned char buf[8];
        result = ReadCollectionReport(StatusDeviceHandle, buf, sizeof buf, -1);
    });
    std::this_thread::sleep_for(50ms);
    simmouse::unplug(mouse);
    reader.join();
    EXPECT_EQ(result, -1);
}

}  // namespace
