// The lighting senders against the simulated mouse: the three layouts, the header masks, the
// record bytes per light class, the failure lines and the run without a device.
#include "mouse/device/lighting_senders.h"

#include "mouse/device/memory_map.h"
#include "tests/mouse/device/sender_fixture.h"

#include <QColor>

#include <functional>

namespace {

using Timeline = std::vector<std::string>;

// Effect e of profile 0: colour (0x10 + e, 0x20 + e, 0x30 + e), breath e % 8 + 1, brightness
// e % 3 + 1; profile 0 on the given effect.
MouseSettings oneSetSettings(int effect, int profileId = 0) {
    MouseSettings s;
    s.ProfileID = static_cast<uint8_t>(profileId);
    MouseProfile& p = s.profiles[0];
    p.LedMode = static_cast<uint8_t>(effect);
    for (int e = 0; e < kLedModeCount; ++e) {
        LedModeInfo& m = p.LED_MODE[e];
        m.RGB = QColor(0x10 + e, 0x20 + e, 0x30 + e);
        m.breath = e % 8 + 1;
        m.bright = e % 3 + 1;
    }
    return s;
}

// Every effect of every profile: colour (10, 20, 30), breath 5, brightness 2; profile i on
// effects[i].
MouseSettings perProfileSettings(std::array<int, 5> effects, int profileId = 0) {
    MouseSettings s;
    s.ProfileID = static_cast<uint8_t>(profileId);
    for (int i = 0; i < kProfileCount; ++i) {
        MouseProfile& p = s.profiles[i];
        p.LedMode = static_cast<uint8_t>(effects[i]);
        for (LedModeInfo& m : p.LED_MODE) {
            m.RGB = QColor(10, 20, 30);
            m.breath = 5;
            m.bright = 2;
        }
    }
    return s;
}

Timeline withPauses(const std::vector<std::string>& reports) {
    Timeline t;
    for (const std::string& r : reports) {
        t.push_back(r);
        t.push_back("pause 10");
    }
    return t;
}

Timeline operator+(Timeline a, const Timeline& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string k6390Breathing = "02 F3 58 04 08 00 00 00 81 10 20 30 02 08 01 01";
const std::string k6390Wave = "02 F3 48 04 08 00 00 00 80 13 23 33 05 05 01 01";
const std::string k6390SevenColour = "02 F3 50 04 08 00 00 00 81 18 28 38 02 08 03 03";
const std::string k6390Full = "02 F3 68 04 08 00 00 00 81 12 22 32 01 06 01 03";
const std::string k6390Flash = "02 F3 60 04 08 00 00 00 81 16 26 36 04 02 01 01";
const std::string k6390Empty = "02 F3 70 04 08 00 00 00 80";
std::string header(const char* mask) {
    return std::string("02 F3 46 04 02 00 00 00") + (*mask ? " " : "") + mask;
}
Timeline records6390(const char* mask) {
    return withPauses(
        {header(mask), k6390Breathing, k6390Wave, k6390SevenColour, k6390Full, k6390Flash});
}

const std::vector<std::string> kClass4Records = {
    "02 F3 48 04 08 00 00 00 81 10 20 30 02 08 01 01",
    "02 F3 50 04 08 00 00 00 81 11 21 31 03 07 00 02",
    "02 F3 58 04 08 00 00 00 81 12 22 32 01 06 01 03",
    "02 F3 60 04 08 00 00 00 81 16 26 36 04 02 01 01",
    "02 F3 68 04 08 00 00 00 80",
};
Timeline recordsClass4(const char* mask) {
    std::vector<std::string> reports = {header(mask)};
    reports.insert(reports.end(), kClass4Records.begin(), kClass4Records.end());
    return withPauses(reports);
}

// Bytes 1..7 of the per-profile record of profile i: colour (10, 20, 30), code, speed, sub-mode,
// brightness 2.
std::string profileRecord(int i, const char* codeSpeedSub) {
    static const char* addresses[] = {"49 04", "51 04", "59 04", "61 04", "69 04"};
    return std::string("02 F3 ") + addresses[i] + " 07 00 00 00 0A 14 1E " + codeSpeedSub + " 02";
}
Timeline perProfile(std::array<const char*, 5> codes) {
    std::vector<std::string> reports = {header("")};
    for (int i = 0; i < kProfileCount; ++i)
        reports.push_back(profileRecord(i, codes[i]));
    return withPauses(reports);
}

const std::string kApplyLight = "02 F1 02 04 00 00 00 00";
Timeline profileIndex(const char* index) {
    return {std::string("02 F3 2C 00 02 00 00 00") + (*index ? " " : "") + index, "pause 100"};
}

struct LightingCase {
    const char* what;
    const char* product;
    MouseSettings settings;
    Timeline ledState;  // SendLedState
    Timeline single;    // SendSingleLedStateWithData
};

class LightingSenderTest : public SenderTest {};

TEST_F(LightingSenderTest, EachLayoutWritesItsHeaderAndRecords) {
    const LightingCase cases[] = {
        {"6390 on wave", "6390", oneSetSettings(kWave), records6390("01"),
         records6390("01") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 on 7-colour breathing", "6390", oneSetSettings(kSevenColourBreathing),
         records6390("02"), records6390("02") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 on breathing", "6390", oneSetSettings(kBreathing), records6390("04"),
         records6390("04") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 on flash", "6390", oneSetSettings(kFlash), records6390("08"),
         records6390("08") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 on full lighted", "6390", oneSetSettings(kFullLighted, 2), records6390("10"),
         records6390("10") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 off", "6390", oneSetSettings(kLightOff), records6390("20"),
         records6390("20") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"6390 on rainbow, which it lacks", "6390", oneSetSettings(kRainbow), records6390("01"),
         records6390("01") + withPauses({k6390Empty}) + Timeline{kApplyLight}},
        {"class 4 on breathing", "6466", oneSetSettings(kBreathing, 3), recordsClass4("01"),
         recordsClass4("01") + Timeline{kApplyLight} + profileIndex("03")},
        {"class 4 on rainbow", "6470-A V1", oneSetSettings(kRainbow), recordsClass4("02"),
         recordsClass4("02") + Timeline{kApplyLight} + profileIndex("")},
        {"class 4 on full lighted", "6466", oneSetSettings(kFullLighted), recordsClass4("04"),
         recordsClass4("04") + Timeline{kApplyLight} + profileIndex("")},
        {"class 4 on flash", "6466", oneSetSettings(kFlash), recordsClass4("08"),
         recordsClass4("08") + Timeline{kApplyLight} + profileIndex("")},
        {"class 4 off", "6466", oneSetSettings(kLightOff, 1), recordsClass4("10"),
         recordsClass4("10") + Timeline{kApplyLight} + profileIndex("01")},
        {"class 4 on wave, which it lacks", "6466", oneSetSettings(kWave), recordsClass4("01"),
         recordsClass4("01") + Timeline{kApplyLight} + profileIndex("")},
        {"class 3 per profile", "KADRIX", perProfileSettings({0, 1, 6, 4, 7}, 4),
         perProfile({"01 04 04", "01 04 08", "01 04 10", "06 04 00", "00 00 00"}),
         perProfile({"01 04 04", "01 04 08", "01 04 10", "06 04 00", "00 00 00"}) +
             Timeline{kApplyLight} + profileIndex("04")},
        {"class 3 other effects", "X427-RGB", perProfileSettings({2, 3, 5, 8, 6}),
         perProfile({"01 00 02", "02 04 00", "07 04 00", "00 00 00", "01 04 10"}),
         perProfile({"01 00 02", "02 04 00", "07 04 00", "00 00 00", "01 04 10"}) +
             Timeline{kApplyLight} + profileIndex("")},
        {"class 0 per profile", "PRAXEN", perProfileSettings({2, 4, 5, 8, 3}),
         perProfile({"01 00 01", "00 00 00", "00 00 00", "02 04 03", "05 04 01"}),
         perProfile({"01 00 01", "00 00 00", "00 00 00", "02 04 03", "05 04 01"}) +
             Timeline{kApplyLight} + profileIndex("")},
        {"class 2 per profile", "STRELOK", perProfileSettings({0, 1, 6, 7, 2}, 1),
         perProfile({"02 04 01", "03 04 01", "04 04 01", "00 00 00", "01 00 01"}),
         perProfile({"02 04 01", "03 04 01", "04 04 01", "00 00 00", "01 00 01"}) +
             Timeline{kApplyLight} + profileIndex("01")},
        {"class 1 per profile", "6120_3389", perProfileSettings({3, 8, 0, 0, 0}),
         perProfile({"05 04 01", "02 04 03", "02 04 01", "02 04 01", "02 04 01"}),
         perProfile({"05 04 01", "02 04 03", "02 04 01", "02 04 01", "02 04 01"}) +
             Timeline{kApplyLight} + profileIndex("")},
        {"an unlisted name is class 0", "KADRIX ", perProfileSettings({6, 6, 6, 6, 6}),
         perProfile({"04 04 01", "04 04 01", "04 04 01", "04 04 01", "04 04 01"}),
         perProfile({"04 04 01", "04 04 01", "04 04 01", "04 04 01", "04 04 01"}) +
             Timeline{kApplyLight} + profileIndex("")},
    };
    for (const LightingCase& c : cases) {
        SCOPED_TRACE(c.what);
        reopenMouse(QString::fromUtf8(c.product));
        DeviceSettings = c.settings;
        EXPECT_EQ(SendLedState(), 1);
        EXPECT_EQ(pauser.timeline(), c.ledState);
        pauser.clear();
        DeviceSettings = MouseSettings{};
        EXPECT_EQ(SendSingleLedStateWithData(c.settings), 1);
        EXPECT_EQ(pauser.timeline(), c.single);
        EXPECT_EQ(debugLines(), QStringList());
    }
}

TEST_F(LightingSenderTest, PerProfileRecordsLeaveTheirFlagByteAsTheMouseHasIt) {
    openMouse(QStringLiteral("KADRIX"));
    DeviceSettings = perProfileSettings({0, 1, 2, 3, 6});
    SendLedState();
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_FALSE(mouse->written(lightingRecordAddress(i))) << i;
        EXPECT_EQ(mouse->byte(lightingRecordAddress(i)), simmouse::kMemoryFill);
        EXPECT_TRUE(mouse->written(lightingRecordAddress(i) + 7)) << i;
    }
    EXPECT_FALSE(mouse->written(lightingRecordAddress(5) + 1));
    EXPECT_EQ(mouse->applies(), std::vector<uint8_t>{});
}

TEST_F(LightingSenderTest, SpeedIsNineLessTheBreathWithoutARangeCheck) {
    openMouse(QStringLiteral("KADRIX"));
    MouseSettings s = perProfileSettings({0, 0, 0, 0, 0});
    s.profiles[0].LED_MODE[0].breath = 0;
    s.profiles[1].LED_MODE[0].breath = 9;
    s.profiles[2].LED_MODE[0].breath = 10;
    s.profiles[3].LED_MODE[0].breath = 8;
    s.profiles[4].LED_MODE[0].bright = 259;
    DeviceSettings = s;
    EXPECT_EQ(SendLedState(), 1);
    EXPECT_EQ(mouse->byte(lightingRecordAddress(0) + 5), 9);
    EXPECT_EQ(mouse->byte(lightingRecordAddress(1) + 5), 0);
    EXPECT_EQ(mouse->byte(lightingRecordAddress(2) + 5), 0xFF);
    EXPECT_EQ(mouse->byte(lightingRecordAddress(3) + 5), 1);
    EXPECT_EQ(mouse->byte(lightingRecordAddress(4) + 7), 3);  // low byte of 259
}

TEST_F(LightingSenderTest, AnEffectOutsideTheNineShowsTheFirst) {
    openMouse(QStringLiteral("KADRIX"));
    MouseSettings s = perProfileSettings({0, 0, 0, 0, 0});
    s.profiles[3].LedMode = 12;
    s.profiles[3].LED_MODE[0].RGB = QColor(1, 2, 3);
    s.profiles[3].LED_MODE[0].breath = 2;
    DeviceSettings = s;
    EXPECT_EQ(SendLedState(), 1);
    EXPECT_EQ(mouse->bytes(lightingRecordAddress(3) + 1, 7),
              (std::vector<uint8_t>{1, 2, 3, 1, 7, 4, 2}));
}

TEST_F(LightingSenderTest, AFailedReportWritesTheSendersLineAndEndsIt) {
    struct Case {
        const char* what;
        const char* product;
        bool single;
        size_t failing;
        size_t sent;  // reports that reach the log, the failed one included
        QStringList lines;
    } cases[] = {
        {"header", "KADRIX", false, 0, 1, {"SendLedState Unable to send a feature report.\n"}},
        {"third record", "6390", false, 3, 4, {"SendLedState Unable to send a feature report.\n"}},
        {"single, header",
         "6466",
         true,
         0,
         1,
         {"SendSingleLedStateWithData Unable to send a feature report.\n"}},
        {"single, empty 6390 record",
         "6390",
         true,
         6,
         7,
         {"SendSingleLedStateWithData Unable to send a feature report.\n"}},
        {"single, apply",
         "KADRIX",
         true,
         6,
         7,
         {"SendSingleLedStateWithData Unable to send a feature report.\n"}},
        // The current-profile write writes no line of its own.
        {"single, current profile", "KADRIX", true, 7, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reopenMouse(QString::fromUtf8(c.product));
        const MouseSettings s = perProfileSettings({0, 1, 2, 3, 6});
        DeviceSettings = s;
        mouse->failReport(c.failing);
        EXPECT_EQ(c.single ? SendSingleLedStateWithData(s) : SendLedState(), 0);
        const Timeline timeline = pauser.timeline();
        ASSERT_FALSE(timeline.empty());
        EXPECT_EQ(timeline.back().substr(timeline.back().size() - 1), "!") << "no pause after it";
        EXPECT_EQ(mouse->log().size(), c.sent);
        EXPECT_EQ(debugLines(), c.lines);
    }
}

TEST_F(LightingSenderTest, WithoutADeviceTheSendersPauseAndSucceed) {
    saveCurrentProductName(QStringLiteral("6390"));
    const MouseSettings s = oneSetSettings(kWave);
    DeviceSettings = s;
    EXPECT_EQ(SendLedState(), 1);
    EXPECT_EQ(pauser.total(), 60);
    EXPECT_EQ(SendSingleLedStateWithData(s), 1);
    EXPECT_EQ(pauser.total(), 60 + 70);
    saveCurrentProductName(QStringLiteral("KADRIX"));
    EXPECT_EQ(SendSingleLedStateWithData(s), 1);
    EXPECT_EQ(pauser.total(), 130 + 60 + 100);
    EXPECT_EQ(debugLines(), QStringList());
    EXPECT_EQ(simmouse::counters().openCalls, 0);
}

}  // namespace
