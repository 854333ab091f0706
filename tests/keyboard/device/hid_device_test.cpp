// CHidDevice and MatchKeyboardInterface against the simulated bus.

#include "tests/keyboard/device/keyboard_fixture.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

SimHidDeviceSetup DecoySetup(uint16_t vid, uint16_t pid, int interfaces) {
    SimHidDeviceSetup setup;
    setup.vendorId = vid;
    setup.productId = pid;
    setup.name = "decoy";
    for (int i = 0; i < interfaces; ++i) {
        setup.interfaces.push_back({i, sim::BootKeyboardDescriptor()});
    }
    return setup;
}

std::vector<std::string> AllPaths(CHidDevice& dev) {
    std::vector<std::string> out;
    while (const std::string* p = dev.NextDevicePath()) {
        out.push_back(*p);
    }
    return out;
}

// Opens one alias path as another path of the inner backend: an interface whose path markers
// name another keyboard than its attributes.
class AliasBackend : public HidBackend {
public:
    AliasBackend(HidBackend& inner, std::string alias, std::string target)
        : inner_(inner), alias_(std::move(alias)), target_(std::move(target)) {}
    std::unique_ptr<HidInterfaceSet> GetInterfaces() override { return inner_.GetInterfaces(); }
    std::shared_ptr<HidHandle> Open(const std::string& path, unsigned access) override {
        return inner_.Open(path == alias_ ? target_ : path, access);
    }

private:
    HidBackend& inner_;
    std::string alias_;
    std::string target_;
};

class HidDeviceTest : public SimKeyboardTest {};

TEST_F(HidDeviceTest, EnumerationListsEveryInterfaceBeyondEight) {
    Plug();
    ASSERT_NE(bus_.Plug(DecoySetup(0x1234, 0x0001, 20)), nullptr);
    CHidDevice dev;
    ASSERT_TRUE(dev.EnumerateDevices());
    std::vector<std::string> expected;
    ASSERT_TRUE(HidEnumeratePaths(&expected));
    EXPECT_EQ(expected.size(), 23u);
    EXPECT_EQ(AllPaths(dev), expected);
    EXPECT_EQ(dev.NextDevicePath(), nullptr);

    dev.FreeDeviceList();
    EXPECT_EQ(dev.NextDevicePath(), nullptr);
}

TEST_F(HidDeviceTest, RefusedItemIsSkippedAndFailedDetailFailsEverything) {
    Plug();
    CHidDevice dev;
    bus_.SetItemRefused(device_->Path(sim::SimKeyboard::kBootTlc), true);
    ASSERT_TRUE(dev.EnumerateDevices());
    std::vector<std::string> paths = AllPaths(dev);
    EXPECT_EQ(paths, (std::vector<std::string>{keyboard_->CommandPath(), keyboard_->EventPath()}));

    bus_.SetItemDetailFails(keyboard_->EventPath(), true);
    EXPECT_FALSE(dev.EnumerateDevices());
    EXPECT_EQ(dev.DevicePathCount(), 0u);
    EXPECT_EQ(dev.NextDevicePath(), nullptr);

    bus_.SetItemDetailFails(keyboard_->EventPath(), false);
    bus_.FailNextEnumerations(1);
    EXPECT_FALSE(dev.EnumerateDevices());
    EXPECT_EQ(dev.DevicePathCount(), 0u);
}

TEST_F(HidDeviceTest, MatchTakesOnlyTheWantedCollectionOfAKeyboard) {
    for (auto variant : {sim::KeyboardVariant::Pid5004, sim::KeyboardVariant::Pid5000}) {
        SCOPED_TRACE(static_cast<int>(variant));
        Plug(variant);
        CHidDevice dev;
        int opens = bus_.OpenCount();
        // The boot keyboard interface passes the path filter, is opened, rejected and closed.
        EXPECT_FALSE(MatchKeyboardInterface(&dev, device_->Path(sim::SimKeyboard::kBootTlc),
                                            KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true));
        EXPECT_EQ(bus_.OpenCount(), opens + 1);
        EXPECT_FALSE(dev.IsOpen());
        EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kBootTlc), 0);
        // The event collection is not the command collection, and the other way round.
        EXPECT_FALSE(MatchKeyboardInterface(&dev, keyboard_->EventPath(), KB_CMD_USAGE_PAGE,
                                            KB_CMD_USAGE, true, true));
        EXPECT_FALSE(MatchKeyboardInterface(&dev, keyboard_->CommandPath(), KB_EVENT_USAGE_PAGE,
                                            KB_EVENT_USAGE, true, false));
        EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 0);

        ASSERT_TRUE(MatchKeyboardInterface(&dev, keyboard_->CommandPath(), KB_CMD_USAGE_PAGE,
                                           KB_CMD_USAGE, true, true));
        EXPECT_TRUE(dev.IsOpen());
        EXPECT_EQ(dev.DevicePath(), keyboard_->CommandPath());
        EXPECT_EQ(dev.Attributes().vendorId, Firmware().Info().vendorId);
        EXPECT_EQ(dev.Attributes().productId, Firmware().Info().productId);
        EXPECT_EQ(dev.Capabilities().inputReportByteLength, 64);
        EXPECT_EQ(dev.Capabilities().outputReportByteLength, 64);
        EXPECT_EQ(dev.InputReportLength(), 64u);

        CHidDevice events;
        ASSERT_TRUE(MatchKeyboardInterface(&events, keyboard_->EventPath(), KB_EVENT_USAGE_PAGE,
                                           KB_EVENT_USAGE, true, false));
        EXPECT_EQ(events.Capabilities().inputReportByteLength, 5);
        EXPECT_FALSE(events.WantWrite());
        dev.Close();
        events.Close();
        keyboard_->Unplug();
    }
}

TEST_F(HidDeviceTest, PathFilterIgnoresCaseAndRejectsOtherProducts) {
    bus_.SetUpperCasePaths(true);
    Plug();
    std::string path = keyboard_->CommandPath();
    ASSERT_NE(path.find("VID_0C45&PID_5004"), std::string::npos) << path;
    CHidDevice dev;
    EXPECT_TRUE(MatchKeyboardInterface(&dev, path, KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true));
    dev.Close();

    // Same descriptors, product 0x5005: never opened.
    sim::SimKeyboard other(sim::KeyboardVariant::Pid5004);
    SimHidDeviceSetup setup = other.Setup();
    setup.productId = 0x5005;
    auto decoy = bus_.Plug(setup);
    ASSERT_NE(decoy, nullptr);
    int opens = bus_.OpenCount();
    EXPECT_FALSE(MatchKeyboardInterface(&dev, decoy->Path(sim::SimKeyboard::kCommandTlc),
                                        KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true));
    EXPECT_EQ(bus_.OpenCount(), opens);

    // A marker with more digits is another number, not the keyboard's.
    EXPECT_FALSE(MatchKeyboardInterface(&dev, "node#vid_10c45&pid_5004&mi_01#1", KB_CMD_USAGE_PAGE,
                                        KB_CMD_USAGE, true, true));
    EXPECT_EQ(bus_.OpenCount(), opens);

    // A path without markers reads as 0/0.
    EXPECT_FALSE(
        MatchKeyboardInterface(&dev, "/dev/hidraw0", KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true));
}

TEST_F(HidDeviceTest, AttributesMustNameTheKeyboardOfThePath) {
    Plug(sim::KeyboardVariant::Pid5000);
    // The path names the 0x0C45/0x5004 keyboard; the interface behind it is a 0x320F/0x5000 one.
    const std::string alias = HidMakeDevicePath("sim/hid", 0x0C45, 0x5004, 1, 0, 2, "alias");
    AliasBackend aliasing(bus_, alias, keyboard_->CommandPath());
    ScopedHidBackend installed(&aliasing);
    CHidDevice dev;
    int opens = bus_.OpenCount();
    EXPECT_FALSE(MatchKeyboardInterface(&dev, alias, KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true));
    EXPECT_EQ(bus_.OpenCount(), opens + 1);  // opened, rejected and closed
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 0);
    EXPECT_TRUE(MatchKeyboardInterface(&dev, keyboard_->CommandPath(), KB_CMD_USAGE_PAGE,
                                       KB_CMD_USAGE, true, true));
}

TEST_F(HidDeviceTest, OpenFailuresLeaveNothingOpen) {
    Plug();
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(keyboard_->CommandPath(), true, true, true, false));
    // A new open closes the old handle first, even when the new one fails.
    bus_.FailNextOpens(1);
    EXPECT_FALSE(dev.Open(keyboard_->CommandPath(), true, true, true, false));
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 0);

    device_->SetInfoFails(true);
    EXPECT_FALSE(dev.Open(keyboard_->CommandPath(), true, true, true, false));
    EXPECT_FALSE(dev.IsOpen());
    device_->SetInfoFails(false);

    std::string longPath = keyboard_->CommandPath() + std::string(300, 'x');
    EXPECT_FALSE(dev.Open(longPath, true, true, true, false));
    EXPECT_FALSE(dev.Open("no such path", true, true, true, false));
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 0);

    // Query-only: opens while present, moves no reports.
    ASSERT_TRUE(dev.Open(keyboard_->CommandPath(), false, false, true, false));
    uint8_t report[64] = {4};
    EXPECT_FALSE(dev.WriteReport(report, 64, nullptr, 100));
    keyboard_->Unplug();
    EXPECT_FALSE(dev.Open(keyboard_->CommandPath(), false, false, true, false));
}

TEST_F(HidDeviceTest, SilentReadTimesOutWithNothingPending) {
    Plug();
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(keyboard_->CommandPath(), true, true, true, false));
    uint8_t buffer[64];
    size_t count = 99;
    auto start = Clock::now();
    EXPECT_FALSE(dev.ReadReport(buffer, sizeof buffer, &count, 300));
    auto elapsed = Clock::now() - start;
    EXPECT_EQ(count, 0u);
    EXPECT_GE(elapsed, std::chrono::milliseconds(290));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
    // Nothing was left waiting: a reply that arrives now is read by the next call.
    keyboard_->Device()->SendInput(sim::SimKeyboard::kCommandTlc, Bytes({4, 0, 0, 0x33}));
    ASSERT_TRUE(dev.ReadReport(buffer, sizeof buffer, &count, 300));
    EXPECT_EQ(count, 64u);
    EXPECT_EQ(buffer[3], 0x33);
}

TEST_F(HidDeviceTest, ParseInputReportFillsTheUsageTable) {
    Plug();
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(keyboard_->EventPath(), true, false, true, false));
    ASSERT_GE(dev.InputUsageCount(), 1u);
    const HidUsageData& first = dev.InputUsageTable()[0];
    EXPECT_EQ(first.isButton, 1);
    EXPECT_EQ(first.usagePage, 0x0C);
    EXPECT_EQ(first.reportId, 3);
    EXPECT_EQ(first.maxUsages, 2u);

    struct Case {
        const char* what;
        std::vector<uint8_t> report;
        uint16_t firstUsage;
        int secondUsage;  // -1: not looked at (only the slot after the last usage is cleared)
    };
    const Case cases[] = {
        {"one usage, zero after it", Bytes({3, 0x02, 0x04, 0, 0}), 0x0402, 0},
        {"two usages", Bytes({3, 0x11, 0x18, 0x01, 0x04}), 0x1811, 0x0401},
        {"empty report", Bytes({3, 0, 0, 0, 0}), 0, -1},
        {"foreign report id leaves the table", Bytes({4, 0x01, 0x18, 0, 0}), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(dev.ParseInputReport(c.report.data(), c.report.size()));
        EXPECT_EQ(first.usageList[0], c.firstUsage);
        if (c.secondUsage >= 0) {
            EXPECT_EQ(first.usageList[1], c.secondUsage);
        }
        EXPECT_EQ(first.isSet, 1u);
    }
    // After a real event the foreign id keeps the previous value.
    std::vector<uint8_t> event = Bytes({3, 0x02, 0x04, 0, 0});
    ASSERT_TRUE(dev.ParseInputReport(event.data(), event.size()));
    std::vector<uint8_t> foreign = Bytes({5, 0, 0, 0, 0});
    EXPECT_TRUE(dev.ParseInputReport(foreign.data(), foreign.size()));
    EXPECT_EQ(first.usageList[0], 0x0402);

    // End to end: the keyboard's event report arrives through a read.
    keyboard_->SendEvent(0x0401);
    size_t count = 0;
    ASSERT_TRUE(dev.ReadReport(dev.InputReportBuffer(), dev.InputReportLength(), &count, 1000));
    ASSERT_TRUE(dev.ParseInputReport(dev.InputReportBuffer(), count));
    EXPECT_EQ(first.usageList[0], 0x0401);
}

TEST_F(HidDeviceTest, ParseWithoutAnOpenInterfaceFails) {
    CHidDevice dev;
    std::vector<uint8_t> event = Bytes({3, 0x02, 0x04, 0, 0});
    EXPECT_FALSE(dev.ParseInputReport(event.data(), event.size()));
}

}  // namespace
