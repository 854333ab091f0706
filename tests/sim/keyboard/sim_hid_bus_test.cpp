#include "sim/keyboard/sim_hid_bus.h"

#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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

// The HID contract itself is tested on both backends in
// tests/keyboard/platform/hid/hid_contract_test.cpp; these are the bus's own knobs and records.

TEST_F(SimHidBusTest, UpperCasePathsEnumerateAndOpen) {
    auto dev = bus.Plug(KeyboardSetup());
    ASSERT_TRUE(dev);
    bus.SetUpperCasePaths(true);
    std::vector<std::string> paths;
    ASSERT_TRUE(HidEnumeratePaths(&paths));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[1].find("VID_0C45&PID_5004&MI_01&COL01"), std::string::npos) << paths[1];
    EXPECT_EQ(HidPathProductId(paths[1]), 0x5004);
    auto h = HidGetBackend().Open(paths[1], kHidAccessQuery);
    ASSERT_TRUE(h);
    HidAttributes a;
    ASSERT_TRUE(h->GetAttributes(&a));
    EXPECT_EQ(a.version, 0x0107);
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
    ASSERT_EQ(cmd2->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 0x42);
    // A report of the wrong id never reaches the model.
    auto wrongId = Command(0);
    wrongId[0] = 3;
    EXPECT_EQ(cmd->Write(wrongId.data(), wrongId.size(), &n, 1000), HidIoResult::Failed);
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

TEST_F(SimHidBusTest, LogAndPendingCountsFollowEachInputReport) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand, kHidAccessRead);
    auto consumer = OpenTlc(dev, kConsumer, kHidAccessRead);
    dev->SendInputOnInterface(1, {0x03, 0x02, 0x04});  // routed to the consumer collection
    dev->SendInputOnInterface(1, {0x09, 0x01});        // no collection has id 9
    dev->SendInput(kCommand, Command(5));
    // Both handles queue both reports of the interface; each counts only its collection's.
    EXPECT_EQ(dev->PendingInputCount(kConsumer), 1u);
    EXPECT_EQ(dev->PendingInputCount(kCommand), 1u);
    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(consumer->Read(buf, 5, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(consumer->Read(buf, 5, &n, 0), HidIoResult::TimedOut);
    EXPECT_EQ(dev->PendingInputCount(kConsumer), 0u);
    EXPECT_EQ(dev->PendingInputCount(kCommand), 1u);
    auto log = bus.Log();
    ASSERT_EQ(log.size(), 4u);  // queued, dropped, queued, taken
    EXPECT_EQ(log[0].fate, SimHidFate::Queued);
    EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{3, 2, 4, 0, 0}));  // padded
    EXPECT_EQ(log[1].fate, SimHidFate::Dropped);
    EXPECT_EQ(log[1].bytes, (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_EQ(log[2].tlc, kCommand);
    EXPECT_EQ(log[3].direction, SimHidDirection::InputRead);
    EXPECT_EQ(log[3].tlc, kConsumer);
    cmd->Close();
    EXPECT_EQ(dev->OpenHandleCount(kCommand), 0);
    EXPECT_EQ(dev->OpenHandleCount(kConsumer), 1);
}

TEST_F(SimHidBusTest, ReplugKeepsTheModel) {
    auto model = std::make_shared<EchoModel>();
    auto dev = bus.Plug(KeyboardSetup(), model);
    dev->Unplug();
    dev->Unplug();  // once only
    EXPECT_EQ(model->unplugs, 1);
    EXPECT_FALSE(dev->IsPlugged());
    EXPECT_TRUE(bus.PluggedDevices().empty());
    auto again = bus.Replug(dev);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsPlugged());
    EXPECT_NE(again->Instance(), dev->Instance());
    EXPECT_EQ(again->Model(), model.get());
    auto fresh = OpenTlc(again, kCommand);
    auto report = Command(1);
    size_t n = 0;
    EXPECT_EQ(fresh->Write(report.data(), report.size(), &n, 1000), HidIoResult::Ok);
    EXPECT_EQ(model->writes, 1);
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

TEST_F(SimHidBusTest, QueueLimitKeepsTheOldestAndLogLimitTheNewest) {
    auto dev = bus.Plug(KeyboardSetup());
    auto cmd = OpenTlc(dev, kCommand);
    bus.SetInputQueueLimit(2);
    for (uint8_t i = 1; i <= 3; ++i) {
        dev->SendInput(kCommand, Command(i));
    }
    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 1);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 0), HidIoResult::TimedOut);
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
