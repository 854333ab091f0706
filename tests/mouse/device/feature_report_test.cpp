// The feature-report format and the simple senders against the simulated mouse: the exact
// reports and pauses, the failure lines, and what happens without a device.
#include "mouse/device/feature_report.h"

#include "mouse/device/memory_map.h"
#include "mouse/device/senders.h"
#include "tests/mouse/device/sender_fixture.h"

#include <chrono>
#include <functional>

namespace {

using Timeline = std::vector<std::string>;

std::vector<uint8_t> bytesOf(const MouseFeatureReport& report) {
    return {report.bytes().begin(), report.bytes().end()};
}

TEST(MouseFeatureReportTest, ReportsAreZeroFilledToTheSizeOfTheirId) {
    const MouseFeatureReport apply = MouseFeatureReport::apply(kApplyActiveStages);
    EXPECT_EQ(bytesOf(apply),
              (std::vector<uint8_t>{2, 0xF1, 2, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(MouseFeatureReport::batch(kBatchEnd)),
              (std::vector<uint8_t>{2, 0xF5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        uint8_t id;
        size_t size;
        uint8_t length;  // data bytes taken
    } cases[] = {{2, 16, 8}, {3, 64, 10}, {4, 1024, 10}, {9, 16, 8}};
    for (const Case& c : cases) {
        const MouseFeatureReport write = MouseFeatureReport::write(0x1234, data, c.id);
        const std::vector<uint8_t> bytes = bytesOf(write);
        ASSERT_EQ(bytes.size(), c.size) << "id " << int(c.id);
        EXPECT_EQ(bytes[0], c.size == 16 ? 2 : c.id);
        EXPECT_EQ(write.command(), FeatureCommand::Write);
        EXPECT_EQ(write.address(), 0x1234);
        EXPECT_EQ(bytes[2], 0x34);
        EXPECT_EQ(bytes[3], 0x12);
        EXPECT_EQ(write.length(), c.length);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint8_t want = i >= 8 && i < 8u + c.length ? data[i - 8] : (i < 5 ? bytes[i] : 0);
            EXPECT_EQ(bytes[i], want) << "id " << int(c.id) << " byte " << i;
        }
    }
    // A 1024-byte report still says its length in one byte.
    const std::vector<uint8_t> big(300, 0x11);
    EXPECT_EQ(MouseFeatureReport::write(0x0478, big, kLongReportId).length(), 255);
}

TEST(MouseFeatureReportTest, MemoryMapAddresses) {
    EXPECT_EQ(activeStageAddress(0), 0x0042);
    EXPECT_EQ(stageRecordAddress(1, 0), 0x0104);
    EXPECT_EQ(stageRecordAddress(4, 4), 0x0310 + 4 + 24);
    EXPECT_EQ(buttonSlotAddress(0, 6), 0x0040 + 66 + 24);
    EXPECT_EQ(buttonSlotAddress(2, 0), 0x01B0 + 66);
    EXPECT_EQ(lightingRecordAddress(5), 0x0470);
    EXPECT_EQ(macroBlockAddress(19), 0x0478 + 3800);
    // The last slot of a profile still lies inside it.
    for (int p = 0; p + 1 < kProfileCount; ++p)
        EXPECT_LE(buttonSlotAddress(p, kButtonSlotsPerProfile - 1) + 4, ProfileBaseTable[p + 1]);
    EXPECT_LE(buttonSlotAddress(4, kButtonSlotsPerProfile - 1) + 4, kLightingHeaderAddress);
}

class SimpleSenderTest : public SenderTest {};

// Profile values the rows below send: report intervals 8, 4, 2, 1, 1; scroll speeds 1..5;
// active stages 0..4; current profile 3.
void fillSettings() {
    const uint8_t rates[] = {8, 4, 2, 1, 1};
    for (int p = 0; p < kProfileCount; ++p) {
        MouseProfile& profile = DeviceSettings.profiles[p];
        profile.pollrate = rates[p];
        profile.scrollspeed = static_cast<uint8_t>(p + 1);
        profile.dpi = static_cast<uint8_t>(p);
    }
    LiveSettings.ProfileID = 3;
}

void setStage(int profile, int stage, uint32_t x, uint32_t y, uint8_t used = 1) {
    DpiInfo& info = DeviceSettings.profiles[profile].DPI_INFO[stage];
    info.used = used;
    info.x = x;
    info.y = y;
}

struct SenderCase {
    const char* what;
    const char* product;
    std::function<void()> prepare;
    std::function<int()> send;
    Timeline expected;  // reports and pauses
};

const std::string kPoll1 = "02 F3 32 00 06 00 00 00 08 00 04 00 02";
const std::string kPoll2 = "02 F3 38 00 04 00 00 00 01 00 01";

TEST_F(SimpleSenderTest, EachSenderWritesItsReportsAndPauses) {
    const auto none = [] {};
    const auto batch = [](BatchMark mark) {
        return [mark] {
            SendBatchMark(mark);
            return 1;
        };
    };
    const SenderCase cases[] = {
        {"batch begin",
         "KADRIX",
         none,
         batch(kBatchBegin),
         {"02 F5 00 00 00 00 00 00", "pause 10"}},
        {"batch end", "KADRIX", none, batch(kBatchEnd), {"02 F5 01 00 00 00 00 00", "pause 10"}},
        {"key map mode", "KADRIX", none, SendKeyMapMode, {"02 F3 3E 00 02 00 00 00", "pause 10"}},
        {"profile mask, three profiles",
         "6247 3325",
         none,
         SendProfileMask,
         {"02 F3 3C 00 01 00 00 00 07", "pause 10"}},
        {"profile mask, five",
         "KADRIX",
         none,
         SendProfileMask,
         {"02 F3 3C 00 01 00 00 00 1F", "pause 10"}},
        {"profile mask, unlisted name",
         "6247 3325 ",
         none,
         SendProfileMask,
         {"02 F3 3C 00 01 00 00 00 1F", "pause 10"}},
        {"poll rate",
         "KADRIX",
         fillSettings,
         [] { return SendPollRate(false); },
         {kPoll1, "pause 50", kPoll2, "pause 50"}},
        {"poll rate applied",
         "KADRIX",
         fillSettings,
         [] { return SendPollRate(true); },
         {kPoll1, "pause 50", kPoll2, "pause 50", "02 F1 02 08 00 00 00 00"}},
        {"scroll speed",
         "KADRIX",
         fillSettings,
         SendScrollSpeed,
         {"03 F3 20 00 0A 00 00 00 01 00 02 00 03 00 04 00 05", "pause 100"}},
        {"active stages",
         "KADRIX",
         fillSettings,
         [] { return SendCurrentDpiStages(false); },
         {"02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00 01", "02 F3 B2 01 01 00 00 00 02",
          "02 F3 62 02 01 00 00 00 03", "02 F3 12 03 01 00 00 00 04"}},
        {"active stages applied",
         "KADRIX",
         fillSettings,
         [] { return SendCurrentDpiStages(true); },
         {"02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00 01", "02 F3 B2 01 01 00 00 00 02",
          "02 F3 62 02 01 00 00 00 03", "02 F3 12 03 01 00 00 00 04", "02 F1 02 02 00 00 00 00",
          "02 F1 02 10 00 00 00 00"}},
        {"active stage out of range goes as 0",
         "KADRIX",
         [] {
             fillSettings();
             DeviceSettings.profiles[1].dpi = 7;
         },
         [] { return SendCurrentDpiStages(false); },
         {"02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00", "02 F3 B2 01 01 00 00 00 02",
          "02 F3 62 02 01 00 00 00 03", "02 F3 12 03 01 00 00 00 04"}},
        {"stages of profile 1, sensor 3327",
         "TOLVEX",
         [] { setStage(1, 0, 4, 9); },
         [] { return SendDpi(1, false); },
         {"02 F3 04 01 05 00 00 00 01 0B 00 16", "02 F3 0A 01 05 00 00 00",
          "02 F3 10 01 05 00 00 00", "02 F3 16 01 05 00 00 00", "02 F3 1C 01 05 00 00 00"}},
        {"stages applied, sensor 3104 sends Y first",
         "6390",
         [] {
             for (int s = 0; s < kStageCount; ++s)
                 setStage(0, s, 20, 30 + s);
         },
         [] { return SendDpi(0, true); },
         {"02 F3 44 00 05 00 00 00 01 1E 00 14", "02 F3 4A 00 05 00 00 00 01 1F 00 14",
          "02 F3 50 00 05 00 00 00 01 20 00 14", "02 F3 56 00 05 00 00 00 01 21 00 14",
          "02 F3 5C 00 05 00 00 00 01 22 00 14", "02 F1 02 02 00 00 00 00"}},
        {"sensor 3335 sends no Y",
         "6354",
         [] { setStage(4, 1, 10, 20); },
         [] { return SendDpi(4, false); },
         {"02 F3 14 03 05 00 00 00", "02 F3 1A 03 05 00 00 00 01 0B", "02 F3 20 03 05 00 00 00",
          "02 F3 26 03 05 00 00 00", "02 F3 2C 03 05 00 00 00"}},
        {"three-profile product leaves its fifth stage unused",
         "6247 3325",
         [] {
             for (int s = 0; s < kStageCount; ++s)
                 setStage(0, s, 10, 10);
         },
         [] { return SendDpi(0, false); },
         {"02 F3 44 00 05 00 00 00 01 16 00 16", "02 F3 4A 00 05 00 00 00 01 16 00 16",
          "02 F3 50 00 05 00 00 00 01 16 00 16", "02 F3 56 00 05 00 00 00 01 16 00 16",
          "02 F3 5C 00 05 00 00 00 00 16 00 16"}},
        {"lift-off 6442 3399",
         "6442 3399",
         none,
         [] { return SendLiftOffDistance(3); },
         {"02 F3 2A 00 02 00 00 00 03", "02 F1 02 08 00 00 00 00", "pause 100"}},
        {"lift-off 6442 3395",
         "6442 3395",
         none,
         [] { return SendLiftOffDistance(1); },
         {"02 F3 2A 00 02 00 00 00 01", "02 F1 02 08 00 00 00 00", "pause 100"}},
        {"lift-off 6452",
         "6452",
         none,
         [] { return SendLiftOffDistance(2); },
         {"02 F3 2A 00 02 00 00 00 02", "02 F1 02 08 00 00 00 00", "pause 100"}},
        {"no lift-off on 6442 3389", "6442 3389", none, [] { return SendLiftOffDistance(2); }, {}},
        {"no lift-off on an unlisted name",
         "6452 ",
         none,
         [] { return SendLiftOffDistance(2); },
         {}},
        {"current profile 2",
         "KADRIX",
         none,
         [] { return SendCurrentProfile(2); },
         {"02 F3 2C 00 02 00 00 00 02", "02 F1 02 01 00 00 00 00", "pause 100"}},
        {"current profile of LiveSettings",
         "KADRIX",
         fillSettings,
         [] { return SendCurrentProfileIndex(false); },
         {"02 F3 2C 00 02 00 00 00 03", "pause 100"}},
        {"current profile of LiveSettings applied",
         "KADRIX",
         fillSettings,
         [] { return SendCurrentProfileIndex(true); },
         {"02 F3 2C 00 02 00 00 00 03", "02 F1 02 01 00 00 00 00", "pause 100"}},
        {"current profile out of range goes as 0",
         "KADRIX",
         [] { LiveSettings.ProfileID = 200; },
         [] { return SendCurrentProfileIndex(false); },
         {"02 F3 2C 00 02 00 00 00", "pause 100"}},
        {"button refresh",
         "KADRIX",
         none,
         SendButtonRefesh,
         {"02 F1 02 04 00 00 00 00", "02 F1 02 01 00 00 00 00", "02 F1 02 02 00 00 00 00",
          "02 F1 02 08 00 00 00 00", "02 F1 02 10 00 00 00 00"}},
    };
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        reopenMouse(QString::fromUtf8(c.product));
        DeviceSettings = MouseSettings{};
        LiveSettings = MouseSettings{};
        c.prepare();
        EXPECT_EQ(c.send(), 1);
        EXPECT_EQ(pauser.timeline(), c.expected);
        EXPECT_EQ(debugLines(), QStringList());
    }
}

TEST_F(SimpleSenderTest, TheReportsOfTheExamplesByteForByte) {
    openMouse(QStringLiteral("KADRIX"));
    ASSERT_EQ(SendCurrentProfile(2), 1);
    SendScrollSpeed();
    const std::vector<simmouse::LoggedReport> log = mouse->log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0x02, 0xF3, 0x2C, 0x00, 0x02, 0x00, 0x00, 0x00,
                                                  0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(log[1].bytes,
              (std::vector<uint8_t>{0x02, 0xF1, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(log[2].bytes.size(), 64u);
    EXPECT_EQ(log[2].bytes[0], 3);
    EXPECT_EQ(log[2].bytes[1], 0xF3);
    EXPECT_EQ(log[2].bytes[2], 0x20);
    EXPECT_EQ(log[2].bytes[3], 0x00);
    EXPECT_EQ(log[2].bytes[4], 10);
}

TEST_F(SimpleSenderTest, TheMouseKeepsWhatTheSendersWrote) {
    openMouse(QStringLiteral("TOLVEX"));
    fillSettings();
    setStage(2, 3, 62, 93);
    SendPollRate(true);
    SendScrollSpeed();
    SendCurrentDpiStages(true);
    SendDpi(2, true);
    SendCurrentProfileIndex(true);
    const uint16_t rates[] = {8, 4, 2, 1, 1};
    for (int p = 0; p < kProfileCount; ++p) {
        EXPECT_EQ(mouse->word(kPollRateAddress + 2 * p), rates[p]);
        EXPECT_EQ(mouse->word(kScrollSpeedAddress + 2 * p), p + 1);
        EXPECT_EQ(mouse->byte(activeStageAddress(p)), p);
        EXPECT_FALSE(mouse->written(activeStageAddress(p) + 1));
    }
    // Step 62 of sensor 3327: T3327[31] in mode 1; step 93: T3327[41] in mode 4.
    EXPECT_EQ(mouse->bytes(stageRecordAddress(2, 3), 5), (std::vector<uint8_t>{1, 72, 1, 95, 4}));
    EXPECT_EQ(mouse->word(kCurrentProfileAddress), 3);
    EXPECT_EQ(mouse->applies(), (std::vector<uint8_t>{0x08, 0x02, 0x10, 0x02, 0x01}));
}

struct FailureCase {
    const char* what;
    const char* product;
    std::function<int()> send;
    size_t failingReport;  // index of the report that fails
    Timeline expected;
    QStringList lines;
};

TEST_F(SimpleSenderTest, AFailedReportWritesItsLineAndEndsTheSender) {
    const auto batch = [] {
        SendBatchMark(kBatchBegin);
        return 0;
    };
    const auto poll = [] { return SendPollRate(true); };
    const FailureCase cases[] = {
        {"batch mark still pauses",
         "KADRIX",
         batch,
         0,
         {"02 F5 00 00 00 00 00 00 !", "pause 10"},
         {"Unable to send a feature report.\n"}},
        {"key map mode",
         "KADRIX",
         SendKeyMapMode,
         0,
         {"02 F3 3E 00 02 00 00 00 !"},
         {"SendKeyMapMode Unable to send a feature report.\n"}},
        {"profile mask",
         "KADRIX",
         SendProfileMask,
         0,
         {"02 F3 3C 00 01 00 00 00 1F !"},
         {"SendProfileMask Unable to send a feature report.\n"}},
        {"poll rate, first write",
         "KADRIX",
         poll,
         0,
         {kPoll1 + " !"},
         {"SendPollRate Unable to send a feature report 1.\n"}},
        {"poll rate, second write",
         "KADRIX",
         poll,
         1,
         {kPoll1, "pause 50", kPoll2 + " !"},
         {"SendPollRate Unable to send a feature report 2.\n"}},
        {"poll rate, apply",
         "KADRIX",
         poll,
         2,
         {kPoll1, "pause 50", kPoll2, "pause 50", "02 F1 02 08 00 00 00 00 !"},
         {"SendPollRate Unable to send a feature report 3.\n"}},
        {"scroll speed",
         "KADRIX",
         SendScrollSpeed,
         0,
         {"03 F3 20 00 0A 00 00 00 01 00 02 00 03 00 04 00 05 !"},
         {"SendScrollSpeed Unable to send a feature report\n"}},
        {"active stages",
         "KADRIX",
         [] { return SendCurrentDpiStages(true); },
         2,
         {"02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00 01", "02 F3 B2 01 01 00 00 00 02 !"},
         {}},
        {"active stages, last apply",
         "KADRIX",
         [] { return SendCurrentDpiStages(true); },
         6,
         {"02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00 01", "02 F3 B2 01 01 00 00 00 02",
          "02 F3 62 02 01 00 00 00 03", "02 F3 12 03 01 00 00 00 04", "02 F1 02 02 00 00 00 00",
          "02 F1 02 10 00 00 00 00 !"},
         {}},
        // Sensor 3360 encodes the unset stage value 0 as register 0xFF.
        {"stages",
         "KADRIX",
         [] { return SendDpi(0, true); },
         0,
         {"02 F3 44 00 05 00 00 00 00 FF 00 FF !"},
         {}},
        {"lift-off apply",
         "6452",
         [] { return SendLiftOffDistance(2); },
         1,
         {"02 F3 2A 00 02 00 00 00 02", "02 F1 02 08 00 00 00 00 !"},
         {}},
        {"current profile write",
         "KADRIX",
         [] { return SendCurrentProfile(1); },
         0,
         {"02 F3 2C 00 02 00 00 00 01 !"},
         {}},
        {"current profile apply",
         "KADRIX",
         [] { return SendCurrentProfile(1); },
         1,
         {"02 F3 2C 00 02 00 00 00 01", "02 F1 02 01 00 00 00 00 !"},
         {}},
        {"current profile index",
         "KADRIX",
         [] { return SendCurrentProfileIndex(false); },
         0,
         {"02 F3 2C 00 02 00 00 00 03 !"},
         {}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        reopenMouse(QString::fromUtf8(c.product));
        DeviceSettings = MouseSettings{};
        fillSettings();
        mouse->failReport(c.failingReport);
        EXPECT_EQ(c.send(), 0);
        EXPECT_EQ(pauser.timeline(), c.expected);
        EXPECT_EQ(debugLines(), c.lines);
    }

    // The button refresh numbers its five reports.
    const char* flags[] = {"04", "01", "02", "08", "10"};
    for (size_t failing = 0; failing < 5; ++failing) {
        SCOPED_TRACE("button refresh report " + std::to_string(failing + 1));
        reopenMouse(QStringLiteral("KADRIX"));
        mouse->failReport(failing);
        EXPECT_EQ(SendButtonRefesh(), 0);
        Timeline expected;
        for (size_t i = 0; i <= failing; ++i)
            expected.push_back(std::string("02 F1 02 ") + flags[i] + " 00 00 00 00" +
                               (i == failing ? " !" : ""));
        EXPECT_EQ(pauser.timeline(), expected);
        EXPECT_EQ(
            debugLines(),
            QStringList(QStringLiteral("SendButtonRefesh Unable to send a feature report %1\n")
                            .arg(failing + 1)));
    }
}

TEST_F(SimpleSenderTest, WithoutADeviceNothingIsSentAndTheSendersRunOn) {
    saveCurrentProductName(QStringLiteral("6452"));
    fillSettings();
    SendBatchMark(kBatchBegin);
    EXPECT_EQ(SendKeyMapMode(), 1);
    EXPECT_EQ(SendProfileMask(), 1);
    EXPECT_EQ(SendPollRate(true), 1);
    EXPECT_EQ(SendScrollSpeed(), 1);
    EXPECT_EQ(SendCurrentDpiStages(true), 1);
    EXPECT_EQ(SendDpi(3, true), 1);
    EXPECT_EQ(SendLiftOffDistance(2), 1);
    EXPECT_EQ(SendCurrentProfile(1), 1);
    EXPECT_EQ(SendCurrentProfileIndex(true), 1);
    EXPECT_EQ(SendButtonRefesh(), 1);
    SendBatchMark(kBatchEnd);
    EXPECT_EQ(pauser.timeline(),
              (Timeline{"pause 10", "pause 10", "pause 10", "pause 50", "pause 50", "pause 100",
                        "pause 100", "pause 100", "pause 100", "pause 10"}));
    EXPECT_EQ(debugLines(), QStringList());
    EXPECT_EQ(simmouse::counters().openCalls, 0);
}

TEST_F(SimpleSenderTest, ProfileAndStageArgumentsOutsideTheProfilesSendNothing) {
    openMouse(QStringLiteral("KADRIX"));
    EXPECT_EQ(SendDpi(5, true), 0);
    EXPECT_EQ(SendDpi(-1, false), 0);
    EXPECT_EQ(SendCurrentProfile(5), 0);
    EXPECT_EQ(SendCurrentProfile(-1), 0);
    EXPECT_EQ(pauser.timeline(), Timeline{});
    EXPECT_EQ(debugLines().size(), 4);
}

TEST_F(SimpleSenderTest, InProductionThePausesReallyWait) {
    openMouse(QStringLiteral("KADRIX"));
    fillSettings();
    setProtocolPauser(nullptr);
    SendPollRate(true);
    setProtocolPauser(&pauser);
    const std::vector<simmouse::LoggedReport> log = mouse->log();
    ASSERT_EQ(log.size(), 3u);
    using std::chrono::milliseconds;
    EXPECT_GE(log[1].time - log[0].time, milliseconds(50));
    EXPECT_GE(log[2].time - log[1].time, milliseconds(50));
}

}  // namespace
