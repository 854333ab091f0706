// The monitor thread against the simulated keyboard: wake-up probe, attach and detach
// handling, the one-time 'OPEN', matrix geometry and the end of the thread.

#include "keyboard/device/device_thread_context.h"
#include "keyboard/platform/window/window_constants.h"
#include "tests/keyboard/device/device_threads_fixture.h"

#include <algorithm>
#include <atomic>

namespace {

using namespace std::chrono_literals;

class DeviceMonitorTest : public DeviceThreadsFixture {
protected:
    // The entries that are not timers: the attach and detach timeline.
    std::vector<Entry> Timeline() {
        std::vector<Entry> out;
        for (const Entry& e : port_->Entries()) {
            if (e.op != Op::SetTimer) {
                out.push_back(e);
            }
        }
        return out;
    }

    static std::vector<uint8_t> Padded(std::vector<uint8_t> bytes) {
        bytes.resize(KEY_MATRIX_BUFFER_SIZE, 0);
        return bytes;
    }

    static std::vector<uint8_t> StoredDefaultMatrix() {
        const DefaultKeyMatrix::Bytes b = g_defaultMatrix.Get();
        return std::vector<uint8_t>(b.begin(), b.end());
    }
};

TEST_F(DeviceMonitorTest, PresentAtStartAttachesOnceAndPostsOpenOnce) {
    Plug();
    Firmware().SetMacroUnits(12);
    Firmware().ClearLog();
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN));
    LetMonitorRun(MONITOR_PRESENT_PERIOD_MS, 3);

    // Probe (settings), then the attach: factory matrix in 7 chunks, settings.
    EXPECT_EQ(Commands(),
              Join({{CMD_READ_SETTINGS}, Repeat(CMD_READ_DEFAULT_MATRIX, 7), {CMD_READ_SETTINGS}}));
    const std::vector<Entry> timeline = Timeline();
    ASSERT_EQ(timeline.size(), 3u);
    EXPECT_EQ(timeline[0].op, Op::Send);
    EXPECT_EQ(timeline[0].msg, WM_MAIN_PROFILE);
    EXPECT_EQ(timeline[0].wParam, MAIN_TAG_PROFILE);
    EXPECT_EQ(timeline[1].op, Op::TrayIcon);
    EXPECT_EQ(timeline[1].msg, TRAY_ICON_KEYBOARD);
    EXPECT_EQ(timeline[1].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(timeline[2].op, Op::Post);
    EXPECT_EQ(timeline[2].wParam, MAIN_TAG_OPEN);
    EXPECT_NE(timeline[0].thread, std::this_thread::get_id());

    EXPECT_EQ(g_bDeviceReady.load(), 1);
    EXPECT_EQ(AppGlobals::bKeyboardAttached.load(), 1);
    EXPECT_EQ(AppGlobals::bNoAutoOpen.load(), 1);
    EXPECT_EQ(AppGlobals::nMacroSpace.load(), 12 * 128);
    EXPECT_EQ(StoredDefaultMatrix(), Padded(Firmware().FactoryMatrix()));
    // While present, only query-only checks: no report reaches the keyboard.
    EXPECT_EQ(Exchanges().size(), 9u);
    EXPECT_EQ(sleeper_.Count(MONITOR_START_PAUSE_MS), 0u);
}

TEST_F(DeviceMonitorTest, StartedInTheTrayWaitsFirstAndNeverPostsOpen) {
    Plug();
    Start(/*startInTray=*/true);
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
    LetMonitorRun(MONITOR_PRESENT_PERIOD_MS, 3);
    const std::vector<RecordingSleeper::Pause> pauses = sleeper_.Pauses();
    const auto first = std::find_if(pauses.begin(), pauses.end(),
                                    [](const auto& p) { return p.ms == MONITOR_START_PAUSE_MS; });
    ASSERT_NE(first, pauses.end());
    EXPECT_EQ(CountOf(Op::Send, WM_MAIN_PROFILE), 1u);
    EXPECT_EQ(CountOf(Op::Post, WM_MAIN_OPEN), 0u);
    EXPECT_EQ(AppGlobals::bKeyboardAttached.load(), 1);
}

TEST_F(DeviceMonitorTest, KeyboardPluggedInLaterAttachesWithoutOpen) {
    Start();
    LetMonitorRun(MONITOR_ABSENT_PERIOD_MS, 2);
    EXPECT_TRUE(port_->Entries().empty());
    EXPECT_EQ(AppGlobals::bNoAutoOpen.load(), 1);  // the first pass found nothing
    Plug();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
    LetMonitorRun(MONITOR_PRESENT_PERIOD_MS, 3);
    EXPECT_EQ(CountOf(Op::Send, WM_MAIN_PROFILE), 1u);
    EXPECT_EQ(CountOf(Op::Post, WM_MAIN_OPEN), 0u);
    EXPECT_EQ(AppGlobals::bKeyboardAttached.load(), 1);
}

TEST_F(DeviceMonitorTest, UnplugDetachesAtTheNextPresenceCheckInOrder) {
    Plug();
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN));
    // The monitor's own pauses: the event thread pauses as long after its read fails.
    const std::thread::id monitor = port_->EntriesOf(Op::Post).front().thread;
    AppGlobals::nDeviceProfile = 1;  // cached by the UI thread
    std::atomic<int> profileAtClose{99};
    std::atomic<size_t> checksAtClose{0};
    port_->SetSendHook([&](UINT msg, WPARAM, LPARAM) {
        if (msg == WM_MAIN_CLOSEDLGS) {
            profileAtClose = AppGlobals::nDeviceProfile.load();
            checksAtClose = sleeper_.Count(MONITOR_PRESENT_PERIOD_MS, monitor);
        }
    });
    port_->Clear();
    const size_t checksAtUnplug = sleeper_.Count(MONITOR_PRESENT_PERIOD_MS, monitor);
    keyboard_->Unplug();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_NO_KEYBOARD));

    const std::vector<Entry> timeline = Timeline();
    ASSERT_EQ(timeline.size(), 3u);
    EXPECT_EQ(timeline[0].op, Op::Send);
    EXPECT_EQ(timeline[0].msg, WM_MAIN_CLOSEDLGS);
    EXPECT_EQ(timeline[1].op, Op::Hide);
    EXPECT_EQ(timeline[2].op, Op::TrayIcon);
    EXPECT_EQ(profileAtClose.load(), -1);
    // Seen by the first presence check after the unplug: at most one pause later.
    EXPECT_LE(checksAtClose.load(), checksAtUnplug + 1);
    EXPECT_EQ(g_bDeviceReady.load(), 0);
    EXPECT_FALSE(g_cmdDevice.IsOpen());
    EXPECT_EQ(AppGlobals::bKeyboardAttached.load(), 0);

    // Back again: an attach as for a keyboard plugged in later.
    port_->Clear();
    Firmware().ClearLog();
    keyboard_->Replug(bus_);
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
    EXPECT_EQ(CountOf(Op::Send, WM_MAIN_PROFILE), 1u);
    EXPECT_EQ(CountOf(Op::Post, WM_MAIN_OPEN), 0u);
    EXPECT_EQ(g_bDeviceReady.load(), 1);
}

TEST_F(DeviceMonitorTest, UnplugIsSeenAtOnceThroughTheFailedEventRead) {
    Plug();
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN));
    ASSERT_TRUE(WaitUntilListening());
    // The timed presence check never comes: only the event thread's wake-up can end the pause.
    sleeper_.HoldPauses(MONITOR_PRESENT_PERIOD_MS);
    ASSERT_TRUE(sleeper_.WaitUntilHolding(10s));
    port_->Clear();
    keyboard_->Unplug();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_NO_KEYBOARD));
    const std::vector<Entry> timeline = Timeline();
    ASSERT_EQ(timeline.size(), 3u);
    EXPECT_EQ(timeline[0].msg, WM_MAIN_CLOSEDLGS);
    EXPECT_EQ(timeline[1].op, Op::Hide);
    EXPECT_EQ(g_bDeviceReady.load(), 0);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), -1);
}

// The node of an unplugged keyboard can outlast the failed event read by a moment: a wake that
// still finds the keyboard has a few quick checks follow before the slow period again.
TEST_F(DeviceMonitorTest, AWakeThatStillFindsTheKeyboardChecksAgainQuicklyAFewTimes) {
    Plug();
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN));
    ASSERT_TRUE(WaitUntilListening());
    const std::thread::id monitor = port_->EntriesOf(Op::Post).front().thread;
    sleeper_.HoldPauses(MONITOR_PRESENT_PERIOD_MS);
    ASSERT_TRUE(sleeper_.WaitUntilHolding(10s));
    const size_t slowBefore = sleeper_.Count(MONITOR_PRESENT_PERIOD_MS, monitor);
    ASSERT_EQ(sleeper_.Count(MONITOR_RECHECK_PERIOD_MS, monitor), 0u);
    port_->Clear();

    WakeDeviceMonitor();
    ASSERT_TRUE(WaitUntil(
        [&] { return sleeper_.Count(MONITOR_PRESENT_PERIOD_MS, monitor) == slowBefore + 1; }));
    EXPECT_EQ(sleeper_.Count(MONITOR_RECHECK_PERIOD_MS, monitor),
              static_cast<size_t>(MONITOR_RECHECKS));
    EXPECT_TRUE(port_->Entries().empty()) << "the keyboard is still there: nothing changes";
    EXPECT_EQ(g_bDeviceReady.load(), 1);
}

TEST_F(DeviceMonitorTest, SecondVariantSetsItsSizesBeforeItsFactoryRead) {
    // The first keyboard leaves the other variant's geometry behind.
    Plug(sim::KeyboardVariant::Pid5004);
    Start();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD));
    keyboard_->Unplug();
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_NO_KEYBOARD));
    EXPECT_EQ(g_matrixSize.load(), 378u);

    auto second = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5000);
    second->PlugInto(bus_);
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD, 2));
    EXPECT_EQ(g_matrixSize.load(), 384u);
    EXPECT_EQ(g_matrixStride.load(), 512u);
    size_t factoryBytes = 0;
    for (const auto& e : second->Firmware().Exchanges()) {
        if (e.command == CMD_READ_DEFAULT_MATRIX) {
            factoryBytes += e.length;
        }
    }
    EXPECT_EQ(factoryBytes, 384u);
    EXPECT_EQ(StoredDefaultMatrix(), Padded(second->Firmware().FactoryMatrix()));
    StopDeviceThreads();  // before the second keyboard goes
}

TEST_F(DeviceMonitorTest, UnreadableFactoryMatrixShowsThePromptAndKeepsTheOldValues) {
    std::vector<uint8_t> old(KEY_MATRIX_BUFFER_SIZE, 0x5A);
    g_defaultMatrix.Set(std::span<const uint8_t, KEY_MATRIX_BUFFER_SIZE>(old.data(), old.size()));
    AppGlobals::nMacroSpace = 999;
    Plug();
    Firmware().AnswerStatusFor(CMD_READ_DEFAULT_MATRIX, REPLY_STATUS_FF);
    Firmware().AnswerStatusFor(CMD_READ_SETTINGS, REPLY_STATUS_FF);
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN));

    const std::vector<Entry> timeline = Timeline();
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[0].op, Op::MessageBox);
    EXPECT_EQ(timeline[0].text, kMatrixPromptText);
    EXPECT_EQ(timeline[0].caption, kAppTitle);
    EXPECT_EQ(timeline[0].msg, MB_OK);
    EXPECT_NE(timeline[0].thread, std::this_thread::get_id());
    EXPECT_EQ(timeline[1].msg, WM_MAIN_PROFILE);  // the attach goes on
    EXPECT_EQ(timeline[2].msg, TRAY_ICON_KEYBOARD);
    EXPECT_EQ(StoredDefaultMatrix(), old);
    EXPECT_EQ(AppGlobals::nMacroSpace.load(), 999);
}

TEST_F(DeviceMonitorTest, EnumerationFailureEndsTheThreads) {
    bus_.FailNextEnumerations(2);  // the first enumeration of each thread
    Plug();
    Start();
    EXPECT_TRUE(
        WaitUntil([] { return !IsDeviceMonitorRunning() && !IsDeviceEventThreadRunning(); }));
    EXPECT_TRUE(port_->Entries().empty());
    EXPECT_EQ(g_bDeviceReady.load(), 0);
    StopDeviceThreads();

    // A failure later on, while searching, ends them as well.
    keyboard_->Unplug();
    port_->Clear();
    Start();
    LetMonitorRun(MONITOR_ABSENT_PERIOD_MS, 2);
    EXPECT_TRUE(IsDeviceMonitorRunning());
    bus_.FailNextEnumerations(1000);
    EXPECT_TRUE(
        WaitUntil([] { return !IsDeviceMonitorRunning() && !IsDeviceEventThreadRunning(); }));
    const int enumerations = bus_.EnumerationCount();
    keyboard_->Replug(bus_);
    std::this_thread::sleep_for(300ms);  // three searches' worth, were it still running
    EXPECT_EQ(bus_.EnumerationCount(), enumerations);
    EXPECT_TRUE(port_->Entries().empty());
}

TEST_F(DeviceMonitorTest, StopEndsTransfersInFlightWithoutAPrompt) {
    Plug();
    Firmware().DropReplies(1000000);  // a keyboard that never answers
    Start();
    // The attach handling is waiting for the first factory chunk's reply.
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& e : Exchanges()) {
            if (e.command == CMD_READ_DEFAULT_MATRIX) {
                return true;
            }
        }
        return false;
    }));
    ASSERT_TRUE(WaitUntilListening());
    StopDeviceThreads();
    EXPECT_FALSE(IsDeviceMonitorRunning());
    EXPECT_FALSE(IsDeviceEventThreadRunning());
    EXPECT_EQ(port_->EntriesOf(Op::MessageBox).size(), 0u);
    EXPECT_EQ(g_bDeviceReady.load(), 0);
    EXPECT_FALSE(g_cmdDevice.IsOpen());
    EXPECT_FALSE(g_eventDevice.IsOpen());
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kCommandTlc), 0);
    EXPECT_EQ(device_->OpenHandleCount(sim::SimKeyboard::kConsumerTlc), 0);
}

TEST_F(DeviceMonitorTest, StartTwiceIsRefusedAndANullPortStartsNothing) {
    EXPECT_FALSE(StartDeviceThreads(nullptr, &sleeper_));
    EXPECT_FALSE(IsDeviceMonitorRunning());
    Start();
    RecordingMainPort other;
    EXPECT_FALSE(StartDeviceThreads(&other, &sleeper_));
    EXPECT_EQ(DeviceMainPort(), port_);
}

}  // namespace
