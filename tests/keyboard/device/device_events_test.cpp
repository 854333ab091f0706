// The event thread against the simulated keyboard: event codes to timers and status-icon
// changes, reports of other ids, and listening again after the keyboard comes back; the decoding
// of an event report's bytes on the keyboard's own interface.

#include "keyboard/platform/hid/hid_descriptor.h"
#include "tests/keyboard/device/device_threads_fixture.h"

#include <atomic>

namespace {

using namespace std::chrono_literals;

// A port whose tray-icon changes take a while and notice when two overlap.
class SlowTrayPort : public RecordingMainPort {
public:
    void UpdateTrayIcon(BOOL statusIcon, UINT iconId) override {
        if (++active_ > 1) {
            overlapped_ = true;
        }
        std::this_thread::sleep_for(5ms);
        RecordingMainPort::UpdateTrayIcon(statusIcon, iconId);
        --active_;
    }
    bool Overlapped() const { return overlapped_.load(); }

private:
    std::atomic<int> active_{0};
    std::atomic<bool> overlapped_{false};
};

class DeviceEventsTest : public DeviceThreadsFixture {
protected:
    void SetUp() override {
        DeviceThreadsFixture::SetUp();
        auto slow = std::make_unique<SlowTrayPort>();
        slowPort_ = slow.get();
        ownedPort_ = std::move(slow);
        port_ = slowPort_;
        Plug();
        Start(/*startInTray=*/true);
        ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
        ASSERT_TRUE(WaitUntilListening());
        port_->Clear();
    }

    std::vector<Entry> Timers() { return port_->EntriesOf(Op::SetTimer); }

    // Sends a last event and waits for its timer, so that everything sent before it was handled.
    void Flush() {
        const size_t before = CountOf(Op::SetTimer, TIMER_RELOAD);
        keyboard_->SendEvent(EVT_RELOAD);
        ASSERT_TRUE(WaitForEntry(Op::SetTimer, TIMER_RELOAD, before + 1));
    }

    SlowTrayPort* slowPort_ = nullptr;
};

TEST(DecodeEventReportTest, ReadsTheFirstUsageOfAWholeConsumerReport) {
    const std::vector<uint8_t> descriptor = sim::CommandAndConsumerDescriptor();
    HidDescriptorInfo info;
    ASSERT_TRUE(HidParseReportDescriptor(descriptor.data(), descriptor.size(), &info));
    ASSERT_EQ(info.collections.size(), 2u);
    const HidPreparsedData& consumer = info.collections[1];
    const std::vector<HidUsageData> table = BuildInputUsageTable(consumer);

    struct Case {
        const char* what;
        std::vector<uint8_t> report;
        int code;
    };
    const Case cases[] = {
        {"profile key", {0x03, 0x02, 0x04, 0x00, 0x00}, EVT_PROFILE_CHANGED},
        {"two usages: the first", {0x03, 0x11, 0x18, 0x01, 0x04}, EVT_STATUS_ICON_ON},
        {"a usage in the second slot only", {0x03, 0x00, 0x00, 0x01, 0x04}, EVT_RELOAD},
        {"release", {0x03, 0x00, 0x00, 0x00, 0x00}, 0},
        {"above the logical range", {0x03, 0x00, 0x20, 0x00, 0x00}, 0},
        {"another id", {0x04, 0x02, 0x04, 0x00, 0x00}, -1},
        {"short", {0x03, 0x02, 0x04}, -1},
        {"long", {0x03, 0x02, 0x04, 0x00, 0x00, 0x00}, -1},
        {"nothing", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeEventReport(consumer, table, c.report.data(), c.report.size()), c.code);
    }
    // The command collection's table starts with its reply, not an event usage.
    const std::vector<uint8_t> reply(64, 0x04);
    EXPECT_EQ(DecodeEventReport(info.collections[0], BuildInputUsageTable(info.collections[0]),
                                reply.data(), reply.size()),
              -1);
}

TEST_F(DeviceEventsTest, ProfileKeyAndItsReleaseSetTimer1053Once) {
    keyboard_->SendEvent(EVT_PROFILE_CHANGED);
    keyboard_->SendEventRelease();
    Flush();
    const std::vector<Entry> timers = Timers();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].msg, TIMER_PROFILE_CHANGED);
    EXPECT_EQ(timers[0].wParam, 0u);  // elapse 0
    EXPECT_EQ(timers[1].msg, TIMER_RELOAD);
    EXPECT_NE(timers[0].thread, std::this_thread::get_id());
}

TEST_F(DeviceEventsTest, OtherCodesDoNothing) {
    for (uint16_t code : {0x1801, 0x1802, 0x1803, 0x1804, 0x0000, 0x0403, 0x1FFF}) {
        keyboard_->SendEvent(code);
    }
    Flush();
    EXPECT_EQ(port_->Entries().size(), 1u);  // the flush's own timer
}

TEST_F(DeviceEventsTest, AReportOfAnotherIdNeverRepeatsThePreviousEvent) {
    keyboard_->SendEvent(EVT_PROFILE_CHANGED);  // no release: the table still holds 0x0402
    // Reports of other ids that reach the consumer interface's handle.
    device_->SendInput(sim::SimKeyboard::kConsumerTlc, {0x05, 0x02, 0x04, 0x00, 0x00});
    device_->SendInput(sim::SimKeyboard::kConsumerTlc, {0x04, 0x02, 0x04, 0x00, 0x00});
    Flush();
    EXPECT_EQ(CountOf(Op::SetTimer, TIMER_PROFILE_CHANGED), 1u);
}

TEST_F(DeviceEventsTest, StatusIconChangesRunOneAtATimeInOrder) {
    const uint16_t codes[] = {EVT_STATUS_ICON_ON,  EVT_STATUS_ICON_OFF, EVT_STATUS_ICON_ON,
                              EVT_STATUS_ICON_OFF, EVT_STATUS_ICON_ON,  EVT_STATUS_ICON_OFF};
    for (uint16_t code : codes) {
        keyboard_->SendEvent(code);
    }
    ASSERT_TRUE(WaitUntil([&] { return port_->EntriesOf(Op::TrayIcon).size() == 6; }));
    const std::vector<Entry> icons = port_->EntriesOf(Op::TrayIcon);
    for (size_t i = 0; i < icons.size(); ++i) {
        const BOOL status = codes[i] == EVT_STATUS_ICON_ON ? TRUE : FALSE;
        EXPECT_EQ(icons[i].wParam, static_cast<WPARAM>(status)) << i;
        EXPECT_EQ(icons[i].msg, 0u) << i;
    }
    EXPECT_FALSE(slowPort_->Overlapped());
    EXPECT_GE(sleeper_.Count(STATUS_ICON_PAUSE_MS), 6u);
}

TEST_F(DeviceEventsTest, ListensAgainAfterTheKeyboardComesBack) {
    keyboard_->Unplug();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_NO_KEYBOARD));
    keyboard_->Replug(bus_);
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
    ASSERT_TRUE(WaitUntilListening());
    keyboard_->SendEvent(EVT_PROFILE_CHANGED);
    EXPECT_TRUE(WaitForEntry(Op::SetTimer, TIMER_PROFILE_CHANGED));
    EXPECT_GE(sleeper_.Count(EVENT_RETRY_PERIOD_MS), 1u);
}

}  // namespace
