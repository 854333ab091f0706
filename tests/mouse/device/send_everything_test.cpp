// The send-everything batch against the simulated mouse: the whole report sequence of an unlisted
// product written out by hand, reviewed golden sequences of four products, the pause sums, the
// marks around failing reports, no device, and the pointer speed set in the batch and after it.
#include "mouse/device/send_everything.h"

#include "mouse/device/button_functions.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/pointer_speed.h"
#include "mouse/device/senders.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/pointer_speed_setting.h"
#include "tests/mouse/device/sender_fixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cstdlib>
#include <fstream>

namespace {

using Texts = std::vector<std::string>;

// Records each speed it is set to with the number of reports the mouse had received by then.
class PointerSpeedAtReport : public PointerSpeedSetting {
public:
    int set(int speed) override {
        speeds.push_back(speed);
        reportsBefore.push_back(mouse ? mouse->acceptedFeatureReports().size() : 0);
        return speed >= kMinPointerSpeed && speed <= kMaxPointerSpeed ? 0 : EINVAL;
    }
    int get() override { return speeds.empty() ? 0 : speeds.back(); }

    std::shared_ptr<simmouse::Device> mouse;
    std::vector<int> speeds;
    std::vector<size_t> reportsBefore;
};

class BatchTest : public SenderTest {
protected:
    void SetUp() override {
        SenderTest::SetUp();
        previousPointer_ = installPointerSpeedSetting(&pointer);
    }
    void TearDown() override {
        installPointerSpeedSetting(previousPointer_);
        SenderTest::TearDown();
    }

    // Opens the mouse as the product and gives the product's defaults.
    MouseSettings openWithDefaults(const QString& product) {
        openMouse(product);
        pointer.mouse = mouse;
        MouseSettings s;
        setDefaultSettings(&s);
        return s;
    }
    // The batch as the main window runs it: on LiveSettings, after the pages wrote into it.
    void runBatch(const MouseSettings& s) {
        LiveSettings = s;
        ApplyProfilesToDevice(LiveSettings);
    }

    PointerSpeedAtReport pointer;

private:
    PointerSpeedSetting* previousPointer_ = nullptr;
};

// Every report and pause of the batch for an unlisted product with its defaults, from the memory
// map and the sender table: 51 reports, 400 ms.
TEST_F(BatchTest, AnUnlistedProductSendsItsFiftyOneReports) {
    runBatch(openWithDefaults(QStringLiteral("NO SUCH MOUSE")));
    const Texts expected = {
        "02 F5 00 00 00 00 00 00", "pause 10",     // batch begin
        "02 F3 3E 00 02 00 00 00", "pause 10",     // key map mode 0, 0
        "02 F3 3C 00 01 00 00 00 1F", "pause 10",  // five profiles
        "02 F3 46 04 02 00 00 00", "pause 10",     // lighting header, mask 0
        // per-profile lighting, class 0: effect 3 (code 5, speed 9 - 5, sub-mode 1), red, bright 2
        "02 F3 49 04 07 00 00 00 FF 00 00 05 04 01 02", "pause 10",
        "02 F3 51 04 07 00 00 00 FF 00 00 05 04 01 02", "pause 10",
        "02 F3 59 04 07 00 00 00 FF 00 00 05 04 01 02", "pause 10",
        "02 F3 61 04 07 00 00 00 FF 00 00 05 04 01 02", "pause 10",
        "02 F3 69 04 07 00 00 00 FF 00 00 05 04 01 02", "pause 10",
        // report interval 2 ms in all five profiles
        "02 F3 32 00 06 00 00 00 02 00 02 00 02", "pause 50", "02 F3 38 00 04 00 00 00 02 00 02",
        "pause 50",
        // scroll speed 1 in all five profiles, report id 3
        "03 F3 20 00 0A 00 00 00 01 00 01 00 01 00 01 00 01", "pause 100",
        // active stage n of profile n at base(p) + 2, applied with 0x02 and 0x10
        "02 F3 42 00 01 00 00 00", "02 F3 02 01 01 00 00 00 01", "02 F3 B2 01 01 00 00 00 02",
        "02 F3 62 02 01 00 00 00 03", "02 F3 12 03 01 00 00 00 04", "02 F1 02 02 00 00 00 00",
        "02 F1 02 10 00 00 00 00",
        // five disabled stages of value 0 per profile (sensor 3325: register 0, mode 0)
        "02 F3 44 00 05 00 00 00", "02 F3 4A 00 05 00 00 00", "02 F3 50 00 05 00 00 00",
        "02 F3 56 00 05 00 00 00", "02 F3 5C 00 05 00 00 00",  //
        "02 F3 04 01 05 00 00 00", "02 F3 0A 01 05 00 00 00", "02 F3 10 01 05 00 00 00",
        "02 F3 16 01 05 00 00 00", "02 F3 1C 01 05 00 00 00",  //
        "02 F3 B4 01 05 00 00 00", "02 F3 BA 01 05 00 00 00", "02 F3 C0 01 05 00 00 00",
        "02 F3 C6 01 05 00 00 00", "02 F3 CC 01 05 00 00 00",  //
        "02 F3 64 02 05 00 00 00", "02 F3 6A 02 05 00 00 00", "02 F3 70 02 05 00 00 00",
        "02 F3 76 02 05 00 00 00", "02 F3 7C 02 05 00 00 00",  //
        "02 F3 14 03 05 00 00 00", "02 F3 1A 03 05 00 00 00", "02 F3 20 03 05 00 00 00",
        "02 F3 26 03 05 00 00 00", "02 F3 2C 03 05 00 00 00",
        // no lift-off setting; current profile 0, no apply
        "02 F3 2C 00 02 00 00 00", "pause 100",
        // no button list; the apply-all reports; no macros
        "02 F1 02 04 00 00 00 00", "02 F1 02 01 00 00 00 00", "02 F1 02 02 00 00 00 00",
        "02 F1 02 08 00 00 00 00", "02 F1 02 10 00 00 00 00",  //
        "02 F5 01 00 00 00 00 00", "pause 10",                 // batch end
    };
    EXPECT_EQ(pauser.timeline(), expected);
    EXPECT_EQ(mouse->acceptedFeatureReports().size(), 51u);
    EXPECT_EQ(pauser.total(), 400);
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    EXPECT_FALSE(mouse->inBatch());
    // The pointer speed goes out between the active stages and the stage records.
    EXPECT_EQ(pointer.speeds, std::vector<int>{10});
    EXPECT_EQ(pointer.reportsBefore, std::vector<size_t>{19});
    EXPECT_EQ(DeviceSettings, LiveSettings);
    EXPECT_EQ(debugLines(), QStringList{});
}

// The golden sequences: one line per report (upper-case hex, trailing zeros cut) or pause, in
// tests/mouse/device/golden/<product>.txt; lines from '#' on are comments. With
// ZARVEX_WRITE_GOLDEN=1 in the environment the files are written anew (and the test fails, so
// that a written file is reviewed before it counts).
Texts readGolden(const std::string& path) {
    Texts lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

void checkGolden(const std::string& file, const std::string& header, const Texts& timeline) {
    const std::string path = std::string(GOLDEN_DIR) + "/" + file;
    if (std::getenv("ZARVEX_WRITE_GOLDEN")) {
        std::ofstream out(path);
        out << header;
        for (const std::string& line : timeline)
            out << line << '\n';
        ADD_FAILURE() << "written " << path << "; review it";
        return;
    }
    const Texts golden = readGolden(path);
    ASSERT_FALSE(golden.empty()) << "no golden file " << path;
    EXPECT_EQ(timeline, golden) << file;
}

TEST_F(BatchTest, SixThreeNineZeroMatchesItsGoldenSequence) {
    runBatch(openWithDefaults(QStringLiteral("6390")));
    checkGolden(
        "6390.txt",
        "# \"6390\" with its defaults: the 6390 lighting layout, sensor 3104 (Y pair first),\n"
        "# nine front buttons with the fire key 99 81 03 00, wheel on device buttons 10, 11.\n",
        pauser.timeline());
    EXPECT_EQ(debugLines(), QStringList{});
}

TEST_F(BatchTest, KadrixMatchesItsGoldenSequence) {
    MouseSettings s = openWithDefaults(QStringLiteral("KADRIX"));
    s.ProfileID = 1;
    s.profiles[0].mousespeed = 3;
    s.profiles[1].mousespeed = 17;
    s.profiles[2].LedMode = 6;
    s.profiles[2].LED_MODE[6].RGB = QColor(10, 20, 30);
    ButtonInfo& macro = s.profiles[1].BUTTON_INFO[3];
    macro.Fun = kFunctionMacro;
    macro.macroname = QStringLiteral("Rapid");
    macro.LoopNumber = 2;
    ButtonInfo& gun = s.profiles[3].BUTTON_INFO[22];
    gun.Fun = kFunctionGunFile;
    gun.macroname = QStringLiteral("Spray");
    gun.Res1 = 1;
    writeMacroFile(QStringLiteral("Rapid"), {{0x84, 4, 0}, {0x04, 4, 0}, {0x84, 5, 0}});
    writeMacroFile(QStringLiteral("Spray"), {{0x81, 0, 0}, {0x06, 3, 0}, {0x01, 0, 0}});
    runBatch(s);
    checkGolden(
        "KADRIX.txt",
        "# \"KADRIX\" with its defaults, current profile 2 (index 1), profile 3 on effect 6\n"
        "# in (10, 20, 30); a macro \"Rapid\" (3 events, grouped form) on front record 3 of\n"
        "# profile 2 and a gun file \"Spray\" (with a delay, run mode 1) on side record 22 of\n"
        "# profile 4. Per-profile lighting of class 3, sensor 3360, seven front buttons,\n"
        "# twelve single-key side buttons as HID usages one slot up, wheel on 24, 25.\n",
        pauser.timeline());
    EXPECT_EQ(pointer.speeds, std::vector<int>{17});
    EXPECT_EQ(DeviceSettings.profiles[3].BUTTON_INFO[22].Res4, 1) << "the gun file's slot";
    EXPECT_EQ(debugLines(), QStringList{});
}

TEST_F(BatchTest, SixTwoFourSevenMatchesItsGoldenSequence) {
    runBatch(openWithDefaults(QStringLiteral("6247 3325")));
    checkGolden("6247_3325.txt",
                "# \"6247 3325\" with its defaults: profile mask 7, byte 0 of the fifth stage 0,\n"
                "# seven front buttons, wheel on device buttons 10, 11.\n",
                pauser.timeline());
    EXPECT_EQ(debugLines(), QStringList{});
}

TEST_F(BatchTest, SixFourFourTwoMatchesItsGoldenSequence) {
    MouseSettings s = openWithDefaults(QStringLiteral("6442 3399"));
    s.LiftHigh = 1;
    s.profiles[4].DPI_INFO[4].x = 420;  // a coarse-scale stage
    runBatch(s);
    checkGolden(
        "6442_3399.txt",
        "# \"6442 3399\" with its defaults, lift-off 1 and stage 5 of profile 5 at X 420:\n"
        "# the lift-off write and apply, sensor 3399, six front buttons, wheel on 22, 23.\n",
        pauser.timeline());
    EXPECT_EQ(debugLines(), QStringList{});
}

// 400 ms, 10 ms per button slot, 50 ms per macro, 100 ms for a lift-off product; 51 reports, one
// per slot and per macro, two for the lift-off.
TEST_F(BatchTest, PauseSumsAndReportCountsFollowTheProductsLists) {
    struct Row {
        const char* product;
        size_t reports;
        int pauses;
    };
    const Row rows[] = {
        {"NO SUCH MOUSE", 51, 400}, {"STRELOK", 101, 900}, {"6442 3399", 93, 900},
        {"X427-RGB", 106, 950},     {"TOLVEX", 151, 1400}, {"KADRIX", 176, 1650},
        {"6253 3327", 106, 950},
    };
    for (const Row& row : rows) {
        reopenMouse(QString::fromLatin1(row.product));
        pointer.mouse = mouse;
        MouseSettings s;
        setDefaultSettings(&s);
        runBatch(s);
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), row.reports) << row.product;
        EXPECT_EQ(pauser.total(), row.pauses) << row.product;
    }
}

TEST_F(BatchTest, TheMarksGoOutWhenEveryReportFails) {
    MouseSettings s = openWithDefaults(QStringLiteral("KADRIX"));
    s.profiles[0].BUTTON_INFO[0].Fun = kFunctionMacro;
    s.profiles[0].BUTTON_INFO[0].macroname = QStringLiteral("Rapid");
    writeMacroFile(QStringLiteral("Rapid"), {{0x84, 4, 0}});
    mouse->failReportsFrom(0);
    runBatch(s);
    const Texts timeline = pauser.timeline();
    ASSERT_GE(timeline.size(), 4u);
    EXPECT_EQ(timeline.front(), "02 F5 00 00 00 00 00 00 !");
    EXPECT_EQ(timeline[1], "pause 10") << "the begin mark pauses after a failure too";
    EXPECT_EQ(timeline[timeline.size() - 2], "02 F5 01 00 00 00 00 00 !");
    EXPECT_EQ(timeline.back(), "pause 10");
    EXPECT_EQ(mouse->acceptedFeatureReports().size(), 0u);
    // Each sender stops at its first report, without its pause; the button slots go on, each
    // with its pause, and so do the marks and the 50 ms after the macro block.
    size_t reports = 0, pauses = 0;
    for (const std::string& entry : timeline) {
        if (entry.rfind("pause", 0) == 0)
            ++pauses;
        else
            ++reports;
    }
    // marks 2, key map, mask, lighting, poll rate, scroll, active stages, 5 x stages, current
    // profile, 5 x 25 slots, refresh, one macro block
    EXPECT_EQ(reports, 2u + 1 + 1 + 1 + 1 + 1 + 1 + 5 + 1 + 125 + 1 + 1);
    EXPECT_EQ(pauses, 2u + 125 + 1);
    EXPECT_EQ(pauser.total(), 10 * (2 + 125) + 50);
    EXPECT_EQ(debugLines(), (QStringList{"Unable to send a feature report.\n",
                                         "SendKeyMapMode Unable to send a feature report.\n",
                                         "SendProfileMask Unable to send a feature report.\n",
                                         "SendLedState Unable to send a feature report.\n",
                                         "SendPollRate Unable to send a feature report 1.\n",
                                         "SendScrollSpeed Unable to send a feature report\n",
                                         "SendButtonRefesh Unable to send a feature report 1\n",
                                         "SendMacroBlock Unable to send a feature report.\n",
                                         "Unable to send a feature report.\n"}));
    EXPECT_EQ(pointer.speeds, std::vector<int>{10}) << "the pointer speed is set all the same";
}

TEST_F(BatchTest, WithNoDeviceNothingIsSentButTheCopyAndThePointerSpeedAre) {
    MouseSettings s = openWithDefaults(QStringLiteral("X427-RGB"));
    closeMouse();
    s.ProfileID = 3;
    s.profiles[3].mousespeed = 6;
    runBatch(s);
    EXPECT_TRUE(mouse->log().empty());
    EXPECT_EQ(DeviceSettings, s);
    EXPECT_EQ(pointer.speeds, std::vector<int>{6});
    EXPECT_EQ(pauser.total(), 950) << "the senders run as if every report had gone out";
    EXPECT_EQ(debugLines(), QStringList{});
}

TEST_F(BatchTest, AProfilePickedAfterTheBatchTakesItsOwnSentSpeed) {
    MouseSettings s = openWithDefaults(QStringLiteral("X427-RGB"));
    for (int p = 0; p < kProfileCount; ++p)
        s.profiles[p].mousespeed = static_cast<std::uint8_t>(2 + 4 * p);  // 2 6 10 14 18
    s.ProfileID = 0;
    runBatch(s);
    LiveSettings.profiles[3].mousespeed = 20;  // edited on the page, not yet sent
    // The profile menu: the new profile becomes current, then it is sent and its speed set.
    LiveSettings.ProfileID = 3;
    SendCurrentProfile(3);
    SendButtonRefesh();
    ApplyPointerSpeed();
    EXPECT_EQ(pointer.speeds, (std::vector<int>{2, 14}));
}

}  // namespace
