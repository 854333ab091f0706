// The device lock and the command interface under several threads.

#include "keyboard/device/device_commands.h"
#include "tests/keyboard/device/keyboard_fixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

class DeviceThreadsTest : public SimKeyboardTest {};

TEST_F(DeviceThreadsTest, ExchangesOfTwoThreadsNeverInterleave) {
    PlugAndConnect();
    std::vector<uint8_t> record(42, 0x6D);
    Firmware().SetLightingRecord(0, record);
    const auto settings = Firmware().Settings();
    std::atomic<int> wrong{0};
    auto readSettings = [&] {
        for (int i = 0; i < 150; ++i) {
            uint8_t buffer[SETTINGS_BLOCK_SIZE] = {};
            if (DeviceReadSettings(buffer) != 1 ||
                std::memcmp(buffer, settings.data(), sizeof buffer) != 0) {
                ++wrong;
            }
        }
    };
    auto readLighting = [&] {
        for (int i = 0; i < 150; ++i) {
            uint8_t buffer[56] = {};
            if (DeviceReadData(buffer, 56, 0) != 1 || buffer[0] != 0x6D || buffer[41] != 0x6D) {
                ++wrong;
            }
        }
    };
    std::thread a(readSettings);
    std::thread b(readLighting);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(sim::FindInterleavedExchange(bus_.Log(), device_->Id()), "");
    std::set<std::thread::id> writers;
    for (const auto& e : Exchanges()) {
        writers.insert(e.thread);
    }
    EXPECT_EQ(writers.size(), 2u);
}

TEST_F(DeviceThreadsTest, InterleavingIsSeenWithoutTheLock) {
    // The check itself: two threads writing and reading without the device lock are caught.
    Plug();
    CHidDevice first, second;
    ASSERT_TRUE(first.Open(keyboard_->CommandPath(), true, true, true, false));
    ASSERT_TRUE(second.Open(keyboard_->CommandPath(), true, true, true, false));
    CommandReport begin = BuildCommandReport(CMD_BEGIN, 0, 0);
    uint8_t reply[64];
    ASSERT_TRUE(first.WriteReport(begin.bytes.data(), 64, nullptr, 1000));
    std::thread other([&] { second.WriteReport(begin.bytes.data(), 64, nullptr, 1000); });
    other.join();
    ASSERT_TRUE(first.ReadReport(reply, 64, nullptr, 300));
    EXPECT_NE(sim::FindInterleavedExchange(bus_.Log(), device_->Id()), "");
}

TEST_F(DeviceThreadsTest, CloseFromAnotherThreadEndsAnInfiniteRead) {
    Plug();
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(keyboard_->EventPath(), true, false, true, false));
    std::atomic<bool> done{false};
    bool result = true;
    std::thread reader([&] {
        uint8_t buffer[64];
        result = dev.ReadReport(buffer, dev.InputReportLength(), nullptr, kHidInfinite);
        done = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done.load());
    dev.Close();
    reader.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kConsumerTlc), 0);
}

TEST_F(DeviceThreadsTest, ExchangeWaitingForTheLockSeesADetachAsNoKeyboard) {
    PlugAndConnect();
    int result = 1;
    std::thread ui;
    {
        // The monitor's detach: it holds the device lock while the flag goes down and the
        // interface closes; an exchange that passed the first ready check waits for the lock.
        std::lock_guard<std::recursive_mutex> lock(g_csDevice);
        ui = std::thread([&] {
            uint8_t buffer[SETTINGS_BLOCK_SIZE];
            result = DeviceReadSettings(buffer);
        });
        std::this_thread::sleep_for(50ms);
        g_bDeviceReady = 0;
        g_cmdDevice.Close();
    }
    ui.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CommandWrites(), 0u);
}

TEST_F(DeviceThreadsTest, ReopenOfTheCommandInterfaceWaitsForTheExchange) {
    PlugAndConnect();
    Firmware().SetReplyLatency(1ms);
    const std::string path = keyboard_->CommandPath();
    std::atomic<bool> stop{false};
    std::atomic<int> reopened{0};
    // The monitor's detach and re-attach: flag down, open again under the lock, flag up.
    std::thread monitor([&] {
        while (!stop.load()) {
            g_bDeviceReady = 0;
            if (g_cmdDevice.Open(path, true, true, true, false)) {
                ++reopened;
            }
            g_bDeviceReady = 1;
            std::this_thread::sleep_for(5ms);
        }
    });
    std::set<int> results;
    int ok = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (reopened.load() < 30 && std::chrono::steady_clock::now() < deadline) {
        uint8_t buffer[SETTINGS_BLOCK_SIZE];
        int r = DeviceReadSettings(buffer);
        results.insert(r);
        ok += r == 1;
    }
    stop = true;
    monitor.join();
    EXPECT_GE(reopened.load(), 30);
    EXPECT_GT(ok, 0);
    for (int r : results) {
        EXPECT_TRUE(r == 1 || r == 0 || r == DEVERR_WRITE) << r;
    }
    // Never more than the one handle of g_cmdDevice.
    EXPECT_LE(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 1);
}

}  // namespace
