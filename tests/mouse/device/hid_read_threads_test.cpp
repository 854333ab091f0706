// The two input-report readers against the simulated mouse: the signal table, PC functions on
// the reader's own thread, no cross-talk between the collections, time-outs that repeat nothing,
// stopping, start/stop/close cycles and unplugging.
#include "mouse/device/pc_functions.h"
#include "tests/mouse/device/reader_fixture.h"

#include <QThread>

#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

TEST_F(ReaderTest, StatusReportsBecomeTheSignalsOfTheirKind) {
    struct Row {
        Bytes report;
        std::vector<std::string> emitted;
    };
    const Row rows[] = {
        {{0x08, 0x09, 0x00, 0x04, 0x00, 0x10, 0x00, 0x00}, {"light 4 16"}},
        {{0x08, 0x01, 0x02, 0, 0, 0, 0, 0}, {"profile 2"}},
        {{0x08, 0x02, 0x03, 0, 0, 0, 0, 0}, {"dpi 3"}},
        {{0x08, 0x06, 0x01, 0, 0, 0, 0, 0}, {"rate 1"}},
        {{0x07, 0x01, 0x02, 0, 0, 0, 0, 0}, {}},  // not a status report
        {{0x08, 0x03, 0x01, 0, 0, 0, 0, 0}, {}},  // a kind that means nothing
        {{0x08, 0x00, 0x01, 0, 0, 0, 0, 0}, {}},
        {{0x08, 0xFF, 0x1F, 0, 0, 0, 0, 0}, {}},  // no PC function either
        {{0x08, 0x09, 0xFF, 0x07, 0xFF, 0x02, 0xFF, 0xFF}, {"light 7 2"}},
        {{0x08, 0x01, 0x07, 0, 0, 0, 0, 0}, {"profile 7"}},  // values go out as the mouse sent them
        {{0x08, 0x02, 0xFF, 0, 0, 0, 0, 0}, {"dpi 255"}},
        // A report shorter than its kind's value is dropped; one that holds the value is not.
        {{0x08, 0x01}, {}},
        {{0x08, 0x06}, {}},
        {{0x08}, {}},
        {{0x08, 0x09, 0x00, 0x05, 0x00}, {}},
        {{0x08, 0x02, 0x01}, {"dpi 1"}},
        {{0x08, 0x09, 0x00, 0x03, 0x00, 0x01}, {"light 3 1"}},
    };
    startStatusReader();
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        mouse->sendInput(row.report);
        expected.insert(expected.end(), row.emitted.begin(), row.emitted.end());
    }
    mouse->sendStatus(kStatusProfile, 4);
    expected.push_back("profile 4");
    ASSERT_TRUE(waitForSignal("profile 4"));
    EXPECT_EQ(statusSignals(), expected);
    EXPECT_TRUE(debug.contains("VelHidReadThread2.\n"));
    EXPECT_TRUE(debug.contains("Threadread2 8 9 0 4 0 10 0 0\n"));
    EXPECT_TRUE(debug.contains("Threadread2 8 3 1 0 0 0 0 0\n")) << "ignored reports are logged";
    EXPECT_TRUE(debug.contains("Threadread2: a status report of 2 bytes dropped"));
    EXPECT_EQ(desktop.log.texts(), std::vector<std::string>{});
}

TEST_F(ReaderTest, PcReportsCarryOutTheirFunctionOnTheReadersThread) {
    desktop.links.setMailCommand("\"/usr/bin/mail\" -compose %u");
    startPcReader();
    for (const Bytes& r : std::vector<Bytes>{
             {0x06, 0xFF, 0x23, 0, 0, 0, 0, 0},
             {0x06, 0xFE, 0x23, 0, 0, 0, 0, 0},  // byte 1 is not 0xFF: nothing
             {0x06, 0xFF, 0x27, 0, 0, 0, 0, 0},  // no such PC function
             {0x06, 0xFF, 0x1E, 0, 0, 0, 0, 0},
             {0x06, 0xFF, 0x1F, 0, 0, 0, 0, 0},
             {0x06, 0xFF, 0x26, 0, 0, 0, 0, 0},
         })
        mouse->sendInput(r);
    mouse->sendPcFunction(kPressBrowserBack);
    ASSERT_TRUE(waitForEvent("up BrowserBack"));
    EXPECT_EQ(desktop.log.texts(),
              (std::vector<std::string>{"down BrowserRefresh", "pause 50", "up BrowserRefresh",
                                        "browser home", "start /usr/bin/mail", "down BrowserBack",
                                        "pause 50", "up BrowserBack"}));

    const auto makers = desktop.keys.makers();
    ASSERT_EQ(makers.size(), 1u) << "one key synth for the reader's run";
    EXPECT_NE(makers[0], std::this_thread::get_id());
    for (const testdesktop::Event& e : desktop.log.events())
        EXPECT_EQ(e.thread, makers[0]) << e.what << " not on the reader's thread";
    EXPECT_TRUE(debug.contains("VelHidReadThread.\n"));
    EXPECT_TRUE(debug.contains("Threadread1 6 ff 23 0 0 0 0 0\n"));
    EXPECT_TRUE(debug.contains("Threadread1 6 fe 23 0 0 0 0 0\n"));
    EXPECT_TRUE(debug.contains("/usr/bin/mail"));
}

TEST_F(ReaderTest, NeitherCollectionActsOnTheOthersReports) {
    startPcReader();
    startStatusReader();
    mouse->sendPcFunction(kPressBrowserRefresh);
    mouse->sendStatus(kStatusDpiStage, 1);
    mouse->sendInput({0x08, 0xFF, 0x1F, 0, 0, 0, 0, 0});  // a status report shaped like a request
    mouse->sendInput({0x06, 0x01, 0x02, 0, 0, 0, 0, 0});  // a request shaped like a status report
    mouse->sendInput({0x06, 0x09, 0x00, 0x04, 0x00, 0x10, 0x00, 0x00});
    mouse->sendPcFunction(kPressBrowserFavorites);
    mouse->sendStatus(kStatusLightMode, 0, 5, 1);
    mouse->sendPcFunction(kPressBrowserForward);
    mouse->sendStatus(kStatusPollRate, 2);
    ASSERT_TRUE(waitForEvent("up BrowserForward"));
    ASSERT_TRUE(waitForSignal("rate 2"));
    EXPECT_EQ(statusSignals(), (std::vector<std::string>{"dpi 1", "light 5 1", "rate 2"}));
    EXPECT_EQ(desktop.log.texts(),
              (std::vector<std::string>{"down BrowserRefresh", "pause 50", "up BrowserRefresh",
                                        "down BrowserFavorites", "pause 50", "up BrowserFavorites",
                                        "down BrowserForward", "pause 50", "up BrowserForward"}));
    EXPECT_EQ(debug.count("Threadread1 8 ff 1f 0 0 0 0 0\n"), 0u);
    EXPECT_EQ(debug.count("Threadread2 6 1 2 0 0 0 0 0\n"), 0u);
}

TEST_F(ReaderTest, AReadThatTimesOutRepeatsNothing) {
    startPcReader();
    mouse->sendPcFunction(kPressBrowserRefresh);
    ASSERT_TRUE(waitForEvent("up BrowserRefresh"));
    ASSERT_TRUE(waitForReads(5));  // five more passes whose reads time out
    EXPECT_EQ(desktop.log.texts(),
              (std::vector<std::string>{"down BrowserRefresh", "pause 50", "up BrowserRefresh"}));
    EXPECT_EQ(debug.count("Threadread1 6 ff 23 0 0 0 0 0\n"), 1u);
    EXPECT_EQ(debug.count("Threadread1 0 0 0 0 0 0 0 0\n"), 0u) << "a time-out is no report";
}

TEST_F(ReaderTest, StopEndsReadersThatWaitOnASilentMouse) {
    startPcReader();
    startStatusReader();
    ASSERT_TRUE(waitForReads(4));
    pcReader->Stop();
    statusReader->Stop();
    EXPECT_TRUE(pcReader->join());
    EXPECT_TRUE(statusReader->join());
    EXPECT_TRUE(debug.contains("VelHidReadThread isStop.\n"));
    EXPECT_TRUE(debug.contains("VelHidReadThread 2 isStop.\n"));
    CloseDevice();
    EXPECT_EQ(simmouse::describeViolations(), "");
}

TEST_F(ReaderTest, AReaderStartedWithoutADeviceEndsAtOnceAndReadsWhenStartedAfterOpen) {
    CloseDevice();
    startPcReader();
    Tracked<VelHidReadThread2>& status = startStatusReader();
    EXPECT_TRUE(pcReader->join());
    EXPECT_TRUE(status.join());
    EXPECT_FALSE(debug.contains("VelHidReadThread.\n"));
    EXPECT_FALSE(debug.contains("VelHidReadThread2.\n"));

    OpenDevice("KADRIX");
    pcReader->start();
    status.start();
    mouse->sendStatus(kStatusDpiStage, 2);
    mouse->sendPcFunction(kPressBrowserStop);
    EXPECT_TRUE(waitForSignal("dpi 2"));
    EXPECT_TRUE(waitForEvent("up BrowserStop"));
}

TEST_F(ReaderTest, FiftyStartStopCloseCyclesWithTheGuiSendingLeaveNoViolation) {
    std::vector<uint8_t> mark(16, 0);
    mark[0] = 2;
    mark[1] = 0xF5;
    for (int cycle = 0; cycle < 50; ++cycle) {
        SCOPED_TRACE(cycle);
        if (cycle > 0)
            OpenDevice("KADRIX");
        ASSERT_NE(StatusDeviceHandle, nullptr);
        auto pc = std::make_unique<Tracked<VelHidReadThread>>();
        auto status = std::make_unique<Tracked<VelHidReadThread2>>();
        pc->start();
        status->start();
        // The GUI thread sends on the feature handle for 0 to 200 ms while the status reader
        // pauses and waits in reads on its own handle; then the mouse reports.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(cycle % 5 * 50);
        do {
            mark[2] = static_cast<uint8_t>(cycle % 2);
            EXPECT_EQ(hid_send_feature_report(FeatureDeviceHandle, mark.data(), mark.size()), 16);
            std::this_thread::sleep_for(1ms);
        } while (std::chrono::steady_clock::now() < until);
        mouse->sendStatus(kStatusProfile, static_cast<uint8_t>(cycle % 5));
        mouse->sendPcFunction(kPressBrowserBack);
        pc->Stop();
        status->Stop();
        ASSERT_TRUE(pc->join());
        ASSERT_TRUE(status->join());
        CloseDevice();
        ASSERT_EQ(simmouse::describeViolations(), "");
        ASSERT_EQ(simmouse::counters().openHandles, 0);
    }
}

TEST_F(ReaderTest, AnUnpluggedMouseKeepsTheRhythmAndTheReaderStops) {
    startStatusReader();
    mouse->sendStatus(kStatusPollRate, 1);
    ASSERT_TRUE(waitForSignal("rate 1"));
    simmouse::unplug(mouse);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForReads(5));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Every failed read is followed by the pass's pause: five passes take at least 400 ms.
    EXPECT_GE(elapsed, 400ms);
    statusReader->Stop();
    EXPECT_TRUE(statusReader->join());
    EXPECT_EQ(statusSignals(), std::vector<std::string>{"rate 1"});
}

}  // namespace
