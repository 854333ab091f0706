// The main window as the program builds it, on a real X server, against the simulated mouse:
// chains of user steps across the pages and the mouse, checked on the mouse and on the files.
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/pauser.h"
#include "mouse/device/settings_paths.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QSettings>

#include <cstdint>
#include <vector>

namespace {

class SkippedPauses : public Pauser {
public:
    void pause(int) override {}
};

class ScenarioTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        previous_ = setProtocolPauser(&pauses_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        setProtocolPauser(previous_);
    }

    void arrive(const simmouse::Device& mouse) {
        for (const HidCollectionRecord& r : mouseRecords(mouse))
            notifier_->arrive(r);
    }

    SkippedPauses pauses_;
    Pauser* previous_ = nullptr;
};

// Start, a Mode pick before any Apply (the speed the mouse was last sent is 0: refused, the
// desktop's stays), Apply, a pick after it, and the mouse switching its profile by itself.
TEST_F(ScenarioTest, StartModePicksAroundAnApplyAndTheMouseSwitchingProfiles) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    EXPECT_EQ(w.m_pBtnTabs[0]->look(), kLookHover) << "LIGHTING first";
    EXPECT_TRUE(w.m_pColorWindow->isVisible());
    EXPECT_TRUE(mouse->log().empty()) << "nothing is sent at start";

    w.m_pModeActions[2]->trigger();  // "Mode 3"
    EXPECT_EQ(mouse->bytes(0x002C, 2), (std::vector<std::uint8_t>{2, 0}));
    EXPECT_EQ(mouse->applies(), (std::vector<std::uint8_t>{0x01, 0x04, 0x01, 0x02, 0x08, 0x10}));
    ASSERT_FALSE(desktop_.pointer.speeds().empty());
    EXPECT_EQ(desktop_.pointer.speeds().back(), 0) << "no Apply yet: the sent speed is 0";
    EXPECT_EQ(desktop_.pointer.get(), 10) << "a refused speed leaves the desktop's";

    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    EXPECT_FALSE(mouse->inBatch());

    mouse->clearLog();
    w.m_pModeActions[1]->trigger();  // "Mode 2"
    EXPECT_EQ(mouse->bytes(0x002C, 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(desktop_.pointer.get(), LiveSettings.profiles[1].mousespeed);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 2"));

    // The mouse's own switch to profile 3: shown and stored, nothing sent back.
    mouse->clearLog();
    mouse->sendStatus(kStatusProfile, 2);
    ASSERT_TRUE(runSteps(
        {{[&] { return w.m_pBtnMode->m_strCaption == QLatin1String("Mode 3"); }, nullptr}}));
    EXPECT_EQ(w.windowProfileIndex(), 2);
    EXPECT_EQ(QSettings(productConfigPath(), QSettings::IniFormat)
                  .value(QStringLiteral("Config/ProfileID"))
                  .toInt(),
              2);
    EXPECT_EQ(desktop_.pointer.get(), LiveSettings.profiles[2].mousespeed);
    EXPECT_TRUE(mouse->log().empty()) << "a status report is not answered";
}

// The mouse pulled out at the first, a middle and the last report of an Apply: the dialog
// closes, the readers end before the handles close (the simulator checks that), the notice
// comes, and after a replug the next Apply sends the whole batch.
TEST_F(ScenarioTest, UnpluggedDuringApplyThenReplugged) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    w.m_pBtnApply->click();
    // The reports of a whole Apply; each mouse below has sent one Apply before its unplug.
    const size_t whole = mouse->acceptedFeatureReports().size();
    ASSERT_GE(whole, 3u);

    for (size_t at : {size_t(0), whole / 2, whole - 1}) {
        SCOPED_TRACE(at);
        // Its records while plugged: an unplugged device has no paths.
        const std::vector<HidCollectionRecord> records = mouseRecords(*mouse);
        mouse->unplugAtReport(whole + at);
        w.m_pBtnApply->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress dialog closed";
        EXPECT_FALSE(mouse->plugged());
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), whole + at);

        // The removal as the notifier reports it: the mouse is closed and the notice comes;
        // a new one plugged in is opened and closes it.
        for (const HidCollectionRecord& r : records)
            notifier_->remove(r);
        EXPECT_EQ(w.m_pReadThread, nullptr);
        EXPECT_EQ(FeatureDeviceHandle, nullptr);
        ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                               [&] {
                                   mouse = plugProduct("X418");
                                   arrive(*mouse);
                               }},
                              {[] { return openMessageBox() == nullptr; }, nullptr}}));
        ASSERT_EQ(w.deviceConnected, 1);

        w.m_pBtnApply->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), whole) << "the whole batch again";
        EXPECT_EQ(mouse->batchBegins(), 1);
        EXPECT_EQ(mouse->batchEnds(), 1);
        EXPECT_TRUE(simmouse::violations().empty()) << simmouse::describeViolations();
    }
}

}  // namespace
