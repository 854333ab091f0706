#include "sim/keyboard/sim_hid_bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/keyboard/platform/hid/test_descriptors.h"

using namespace hidtest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr SimHidTlc kBoot{0, 0};
constexpr SimHidTlc kCommand{1, 0};
constexpr SimHidTlc kConsumer{1, 1};

// Answers every command report with one reply: id 4, byte 1 the first data byte + 1.
class EchoModel : public SimHidDeviceModel {
public:
    bool OnOutputReport(SimHidDevice& device, SimHidTlc tlc,
                        const std::vector<uint8_t>& report) override {
        ++writes;
        if (reject) {
            return false;
        }
        std::vector<uint8_t> reply(64, 0);
        reply[0] = 4;
        reply[1] = uint8_t(report[1] + 1);
        device.SendInput(tlc, reply, replyDelayMs);
        if (unplugOnWrite) {
            device.Unplug();
        }
        return true;
    }
    void OnUnplugged(SimHidDevice&) override { ++unplugs; }
    std::atomic<int> writes{0};
    std::atomic<int> unplugs{0};
    bool reject = false;
    bool unplugOnWrite = false;
    int replyDelayMs = 0;
};

SimHidDeviceSetup KeyboardSetup() {
    SimHidDeviceSetup setup;
    setup.vendorId = 0x0C45;
    setup.productId = 0x5004;
    setup.version = 0x0107;
    setup.name = "keyboard";
    setup.interfaces = {{0, BootKeyboard(false)}, {1, CommandAndConsumer()}};
    return setup;
}

std::vector<uint8_t> Command(uint8_t first) {
    std::vector<uint8_t> r(64, 0);
    r[0] = 4;
    r[1] = first;
    return r;
}

class SimHidBusTest : public ::testing::Test {
protected:
    SimHidBusTest() : installed_(&bus) {}

    std::shared_ptr<HidHandle> OpenTlc(const std::shared_ptr<SimHidDevice>& dev, SimHidTlc tlc,
                                       unsigned access = kHidAccessRead | kHidAccessWrite) {
        auto h = HidGetBackend().Open(dev->Path(tlc), access);
        EXPECT_TRUE(h != nullptr);
        return h;
    }

    SimHidBus bus;
    ScopedHidBackend installed_;
};

TEST_F(SimHidBusTest, EnumeratesOnePathPerCollectionWithMarkers) {
    auto dev = bus.Plug(KeyboardSetup());
    ASSERT_TRUE(dev);
    std::vector<std::string> paths;
    ASSERT_TRUE(HidEnumeratePaths(&paths));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[0].find("vid_0c45&pid_5004&mi_00#"), std::string::npos) << paths[0];
    EXPECT_NE(paths[1].find("vid_0c45&pid_5004&mi_01&col01#"), std::string::npos) << paths[1];
    EXPECT_NE(paths[2].find("&col02#"), std::string::npos) << paths[2];
    EXPECT_EQ(HidPathVendorId(paths[1]), 0x0C45);
    EXPECT_EQ(HidPathProductId(paths[1]), 0x5004);

    bus.SetUpperCasePaths(true);
    ASSERT_TRUE(HidEnumeratePaths(&paths));
    EXPECT_NE(paths[1].find("VID_0C45&PID_5004&MI_01&COL01"), std::string::npos);
    EXPECT_EQ(HidPathProductId(paths[1]), 0x5004);
    // Paths open whatever their case.
    auto h = HidGetBackend().Open(paths[1], kHidAccessQuery);
    ASSERT_TRUE(h);
    HidAttributes a;
    ASSERT_TRUE(h->GetAttributes(&a));
    EXPECT_EQ(a.vendorId, 0x0C45);
    EXPECT_EQ(a.productId, 0x5004);
    EXPECT_EQ(a.version, 0x0107);
    auto pd = h->GetPreparsedData();
    ASSERT_TRUE(pd);
    EXPECT_EQ(pd->caps.usagePage, 0xFF1C);
    EXPECT_EQ(pd->caps.inputReportByteLength, 64);
}

TEST_F(SimHidBusTest, EnumerationFaults) {
    auto dev = bus.Plug(KeyboardSetup());
    std::vector<std::string> paths;

    bus.SetItemRefused(dev->Path(kCommand), true);
    ASSERT_TRUE(HidEnumeratePaths(&paths));
    EXPECT_EQ(paths.size(), 2u);
    for (const auto& p : paths) {
        EXPECT_NE(p, dev->Path(kCommand));
    }
    bus.SetItemRefused(dev->Path(kCommand), false);

    bus.SetItemDetailFails(dev->Path(kConsumer), true);
    EXPECT_FALSE(HidEnumeratePaths(&paths));
    EXPECT_TRUE(paths.empty());
    bus.SetItemDetailFails(dev->Path(kConsumer), false);

    bus.FailNextEnumerations(1);
    EXPECT_FALSE(HidEnumeratePaths(&paths));
    EXPECT_TRUE(HidEnumeratePaths(&paths));
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_EQ(bus.EnumerationCount(), 4);

    bus.FailNextOpens(1);
    EXPECT_FALSE(HidGetBackend().Open(paths[0], kHidAccessRead));
    EXPECT_TRUE(HidGetBackend().Open(paths[0], kHidAccessRead));
    EXPECT_FALSE(HidGetBackend().Open("sim/hid#vid_0c45&pid_5004&mi_00#inst9999", 0));
}

TEST_F(SimHidBusTest, WritesReachTheModelAndRepliesTheWritersQueue) {
    auto model = std::make_shared<EchoModel>();
    auto dev = bus.Plug(KeyboardSetup(), model);
    auto cmd = OpenTlc(dev, kCommand);
    auto cmd2 = OpenTlc(dev, kCommand, kHidAccessRead);
    auto consumer = OpenTlc(dev, kConsumer, kHidAccessRead);
    auto query = OpenTlc(dev, kCommand, kHidAccessQuery);

    auto report = Command(0x41);
    size_t n = 99;
    ASSERT_EQ(cmd->Write(report.data(), report.size(), &n, 1000), HidIoResult::Ok);
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(model->writes, 1);

    uint8_t buf[64] = {};
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[1], 0x42);
    // Every reading handle of the collection got its own copy; other collections none.
    ASSERT_EQ(cmd2->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 0x42);
    uint8_t small[5];
    EXPECT_EQ(consumer->Read(small, sizeof small, &n, 0), HidIoResult::TimedOut);
    EXPECT_EQ(query->Read(buf, sizeof buf, &n, 0), HidIoResult::Failed);
    EXPECT_EQ(query->Write(report.data(), report.size(), &n, 0), HidIoResult::Failed);

    // Bad reports never reach the device.
    auto wrongId = Command(0);
    wrongId[0] = 3;
    EXPECT_EQ(cmd->Write(wrongId.data(), wrongId.size(), &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(cmd->Write(report.data(), 63, &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(cmd->Read(buf, 63, &n, 0), HidIoResult::Failed);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(model->writes, 1);

    model->reject = true;
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(n, 0u);

    // The log: output, the reply sent, the two reads, the rejected output.
    auto log = bus.Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].direction, SimHidDirection::Output);
    EXPECT_EQ(log[0].fate, SimHidFate::Accepted);
    EXPECT_EQ(log[0].bytes, Command(0x41));
    EXPECT_EQ(log[1].direction, SimHidDirection::Input);
    EXPECT_EQ(log[1].fate, SimHidFate::Queued);
    EXPECT_EQ(log[2].direction, SimHidDirection::InputRead);
    EXPECT_EQ(log[3].direction, SimHidDirection::InputRead);
    EXPECT_EQ(log[4].fate, SimHidFate::Rejected);
    EXPECT_LT(log[0].seq, log[1].seq);
}

TEST_F(SimHidBusTest, EventReportsRouteByCollectionAndArePadded) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand, kHidAccessRead);
    auto consumer = OpenTlc(dev, kConsumer, kHidAccessRead);
    dev->SendInputOnInterface(1, {0x03, 0x02, 0x04});  // routed to the consumer collection
    dev->SendInputOnInterface(1, {0x09, 0x01});        // no collection has id 9
    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(consumer->Read(buf, 5, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 5), (std::vector<uint8_t>{3, 2, 4, 0, 0}));
    EXPECT_EQ(cmd->Read(buf, 64, &n, 0), HidIoResult::TimedOut);
    EXPECT_EQ(consumer->Read(buf, 5, &n, 0), HidIoResult::TimedOut);
    auto log = bus.Log();
    ASSERT_EQ(log.size(), 3u);  // queued, dropped, taken
    EXPECT_EQ(log[1].fate, SimHidFate::Dropped);
    EXPECT_EQ(log[1].bytes, (std::vector<uint8_t>{0x09, 0x01}));
}

TEST_F(SimHidBusTest, SilentReadTimesOutAndLeavesNothingPending) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand);
    uint8_t buf[64];
    size_t n = 7;
    auto start = Clock::now();
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::TimedOut);
    auto took = Clock::now() - start;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1000ms);
    EXPECT_EQ(n, 0u);
    // A report that comes later waits for the next read; no leftover transfer takes it.
    dev->SendInput(kCommand, Command(5));
    EXPECT_EQ(dev->PendingInputCount(kCommand), 1u);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 5);
}

TEST_F(SimHidBusTest, InfiniteReadEndsOnCancelAndOnCloseFromAnotherThread) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "cancel");
        std::atomic<bool> started{false};
        HidIoResult result = HidIoResult::Ok;
        std::thread reader([&] {
            uint8_t buf[64];
            size_t n = 0;
            started = true;
            result = cmd->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        while (!started) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(50ms);
        if (close) {
            cmd->Close();
        } else {
            cmd->CancelIo();
        }
        reader.join();
        EXPECT_EQ(result, HidIoResult::Cancelled);
    }
    uint8_t buf[64];
    size_t n = 0;
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Failed);  // closed
    EXPECT_EQ(dev->OpenHandleCount(kCommand), 0);
}

TEST_F(SimHidBusTest, CloseRacingAStartingReadNeverHangs) {
    auto dev = bus.Plug(KeyboardSetup());
    for (int i = 0; i < 200; ++i) {
        auto h = OpenTlc(dev, kConsumer, kHidAccessRead);
        HidIoResult result = HidIoResult::Ok;
        std::thread reader([&] {
            uint8_t buf[5];
            size_t n = 0;
            result = h->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        h->Close();
        reader.join();
        EXPECT_NE(result, HidIoResult::Ok);
    }
}

TEST_F(SimHidBusTest, CancelDoesNotReachALaterTransfer) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand);
    cmd->CancelIo();  // nothing in flight
    uint8_t buf[64];
    size_t n = 0;
    dev->SendInput(kCommand, Command(1), 20);
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 500), HidIoResult::Ok);
}

TEST_F(SimHidBusTest, UnplugFailsTransfersAndReplugGivesNewPaths) {
    auto model = std::make_shared<EchoModel>();
    auto dev = bus.Plug(KeyboardSetup(), model);
    std::string oldPath = dev->Path(kCommand);
    auto cmd = OpenTlc(dev, kCommand);
    HidIoResult result = HidIoResult::Ok;
    std::thread reader([&] {
        uint8_t buf[64];
        size_t n = 0;
        result = cmd->Read(buf, sizeof buf, &n, kHidInfinite);
    });
    std::this_thread::sleep_for(30ms);
    dev->Unplug();
    reader.join();
    EXPECT_EQ(result, HidIoResult::Failed);
    EXPECT_EQ(model->unplugs, 1);
    EXPECT_FALSE(dev->IsPlugged());
    EXPECT_FALSE(HidGetBackend().Open(oldPath, kHidAccessQuery));
    std::vector<std::string> paths;
    ASSERT_TRUE(HidEnumeratePaths(&paths));
    EXPECT_TRUE(paths.empty());

    auto again = bus.Replug(dev);
    ASSERT_TRUE(again);
    std::string newPath = again->Path(kCommand);
    EXPECT_NE(newPath, oldPath);
    EXPECT_EQ(HidPathVendorId(newPath), 0x0C45);
    EXPECT_FALSE(HidGetBackend().Open(oldPath, kHidAccessQuery));
    auto fresh = HidGetBackend().Open(newPath, kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(fresh);
    auto report = Command(1);
    size_t n = 0;
    EXPECT_EQ(fresh->Write(report.data(), report.size(), &n, 1000), HidIoResult::Ok);
    EXPECT_EQ(model->writes, 1);
    // The old handle stays dead.
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, 1000), HidIoResult::Failed);
}

TEST_F(SimHidBusTest, ModelMayUnplugWhileAnswering) {
    auto model = std::make_shared<EchoModel>();
    model->unplugOnWrite = true;
    auto dev = bus.Plug(KeyboardSetup(), model);
    auto cmd = OpenTlc(dev, kCommand);
    auto report = Command(1);
    size_t n = 0;
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, 1000), HidIoResult::Ok);
    uint8_t buf[64];
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 100), HidIoResult::Failed);
}

TEST_F(SimHidBusTest, InjectedFaults) {
    auto model = std::make_shared<EchoModel>();
    auto dev = bus.Plug(KeyboardSetup(), model);
    auto cmd = OpenTlc(dev, kCommand);
    auto report = Command(1);
    uint8_t buf[64];
    size_t n = 0;

    dev->FailNextWrites(1);
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(model->writes, 0);
    EXPECT_EQ(bus.Log().back().fate, SimHidFate::Failed);

    dev->StallWrites(true);
    auto start = Clock::now();
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, 100), HidIoResult::TimedOut);
    EXPECT_GE(Clock::now() - start, 100ms);
    std::thread releaser([&] {
        std::this_thread::sleep_for(30ms);
        dev->StallWrites(false);
    });
    EXPECT_EQ(cmd->Write(report.data(), report.size(), &n, kHidInfinite), HidIoResult::Ok);
    releaser.join();
    EXPECT_EQ(model->writes, 1);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);

    dev->DropNextInputs(1);
    cmd->Write(report.data(), report.size(), &n, 1000);
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 50), HidIoResult::TimedOut);

    // A reply delayed past the read's time-out arrives for the next read (a stale reply).
    dev->DelayNextInputs(1, 150);
    report[1] = 10;
    cmd->Write(report.data(), report.size(), &n, 1000);
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 50), HidIoResult::TimedOut);
    report[1] = 20;
    cmd->Write(report.data(), report.size(), &n, 1000);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 50), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 21);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 11);

    dev->CorruptNextInputs(1, [](std::vector<uint8_t>& r) { r[1] ^= 0xFF; });
    report[1] = 0;
    cmd->Write(report.data(), report.size(), &n, 1000);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 0xFE);

    dev->SetInfoFails(true);
    auto h = HidGetBackend().Open(dev->Path(kCommand), kHidAccessQuery);
    ASSERT_TRUE(h);
    HidAttributes a;
    EXPECT_FALSE(h->GetAttributes(&a));
    EXPECT_FALSE(h->GetPreparsedData());
}

TEST_F(SimHidBusTest, FullQueueDropsTheOldestReport) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand);
    bus.SetInputQueueLimit(2);
    for (uint8_t i = 1; i <= 3; ++i) {
        dev->SendInput(kCommand, Command(i));
    }
    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 2);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 3);
    // The log keeps the newest records when limited.
    bus.SetLogLimit(2);
    auto log = bus.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].seq, bus.LastSeq());
    EXPECT_EQ(log[1].direction, SimHidDirection::InputRead);
}

TEST(SimHidBusLifetime, HandlesAndDevicesOutliveTheBus) {
    std::shared_ptr<HidHandle> h;
    std::shared_ptr<SimHidDevice> dev;
    {
        SimHidBus bus;
        dev = bus.Plug(KeyboardSetup());
        h = bus.Open(dev->Path(kCommand), kHidAccessRead);
        ASSERT_TRUE(h);
    }
    uint8_t buf[64];
    size_t n = 0;
    EXPECT_EQ(h->Read(buf, sizeof buf, &n, 0), HidIoResult::Failed);
    EXPECT_FALSE(dev->IsPlugged());
    dev->SendInput(kCommand, Command(1));
    dev->Unplug();
    h->Close();
}

TEST(SimHidBusLifetime, BadDescriptorIsNotPlugged) {
    SimHidBus bus;
    SimHidDeviceSetup setup = KeyboardSetup();
    setup.interfaces.push_back({2, {0xC0}});
    EXPECT_FALSE(bus.Plug(setup));
    EXPECT_TRUE(bus.PluggedDevices().empty());
}

}  // namespace
