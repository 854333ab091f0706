// The main window's hot-plug and its live link with the simulated mouse: a second mouse, the
// three product switches and their order, two mice of one product, the Mode menu's profile
// switch and the window following the mouse's own reports.
#include "mouse/device/config_ini.h"
#include "mouse/device/feature_report.h"
#include "mouse/device/hid_collections.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/pauser.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/injected_keys.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Returns at once from every protocol pause and notes it with what `snapshot` says then.
class NotingPauser : public Pauser {
public:
    void pause(int milliseconds) override {
        std::lock_guard lock(m_);
        seen_.push_back(std::to_string(milliseconds) + (snapshot ? " " + snapshot() : ""));
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(m_);
        return seen_;
    }
    void clear() {
        std::lock_guard lock(m_);
        seen_.clear();
    }
    std::function<std::string()> snapshot;

private:
    std::mutex m_;
    std::vector<std::string> seen_;
};

class HotplugTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        previous_ = setProtocolPauser(&pauser_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        setProtocolPauser(previous_);
    }

    void arrive(const simmouse::Device& mouse) {
        for (const HidCollectionRecord& r : mouseRecords(mouse))
            notifier_->arrive(r);
    }
    // Unplugs the mouse and reports both of its collections gone.
    void unplugAndRemove(const std::shared_ptr<simmouse::Device>& mouse) {
        const std::vector<HidCollectionRecord> records = mouseRecords(*mouse);
        simmouse::unplug(mouse);
        for (const HidCollectionRecord& r : records)
            notifier_->remove(r);
    }
    // The entry of that name in the detected-mouse menu.
    static QAction* mouseMenuEntry(const MousecfgWidget& w, const QString& name) {
        for (QAction* action : w.m_pMouseSelectMenu->actions()) {
            if (action->text() == name)
                return action;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return nullptr;
    }
    static QStringList menuTexts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }
    // What the window shows after every switch: LIGHTING, marker 0 of the front view, the
    // product's Mode entries, its defaults file and running readers.
    static void expectSwitchedTo(const MousecfgWidget& w, const QString& product, int modes) {
        EXPECT_EQ(currentProductName(), product);
        EXPECT_TRUE(w.m_pBtnTabs[0]->pressedFlag()) << product.toStdString();
        EXPECT_FALSE(w.m_pBtnTabs[2]->pressedFlag());
        EXPECT_FALSE(w.m_pColorWindow->isHidden());
        EXPECT_EQ(w.m_iSelGroup, 0);
        EXPECT_TRUE(w.m_bFrontView);
        EXPECT_EQ(menuTexts(w.m_pModeMenu).size(), modes) << product.toStdString();
        EXPECT_EQ(w.m_pBtnMode->m_strCaption,
                  QStringLiteral("Mode %1").arg(w.windowProfileIndex() + 1));
        EXPECT_TRUE(fileExists(settingsRootPath() + QLatin1Char('/') + product +
                               QStringLiteral("/Profile/DefaultProfile.prof")));
        ASSERT_NE(w.m_pReadThread, nullptr);
        ASSERT_NE(w.m_pReadThread2, nullptr);
        EXPECT_TRUE(w.m_pReadThread->isRunning());
        EXPECT_TRUE(w.m_pReadThread2->isRunning());
    }
    // The open mouse is the one that receives a Mode entry's reports.
    static void expectOpen(MousecfgWidget& w, simmouse::Device& open, simmouse::Device& other) {
        open.clearLog();
        other.clearLog();
        w.m_pModeActions[1]->trigger();
        EXPECT_FALSE(open.acceptedFeatureReports().empty());
        EXPECT_TRUE(other.log().empty());
    }
    // Leaves the window somewhere a switch must bring it back from.
    static void moveAway(MousecfgWidget& w) {
        w.switchTab(2);
        w.selectButtonMarker(3, 1);
        w.m_bFrontView = false;
    }

    NotingPauser pauser_;

private:
    Pauser* previous_ = nullptr;
};

TEST_F(HotplugTest, ASecondMouseChangesOnlyTheMenuAndAStoredProductNotConnectedGivesWay) {
    auto x418 = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    ASSERT_EQ(currentProductName(), QStringLiteral("X418"));
    EXPECT_TRUE(w.m_pBtnMouseSelect->isHidden());
    const hid_device* handle = FeatureDeviceHandle;
    const VelHidReadThread2* reader = w.m_pReadThread2;

    auto kadrix = plugProduct("KADRIX");
    arrive(*kadrix);
    EXPECT_EQ(w.connectedMiceCount, 2);
    EXPECT_EQ(w.m_DetectedMice, (QStringList{"KADRIX", "X418"}));  // table order
    EXPECT_EQ(menuTexts(w.m_pMouseSelectMenu), (QStringList{"KADRIX", "X418"}));
    EXPECT_FALSE(w.m_pBtnMouseSelect->isHidden());
    EXPECT_EQ(w.m_pBtnMouseSelect->m_strCaption, QStringLiteral("X418"));
    EXPECT_EQ(currentProductName(), QStringLiteral("X418"));
    // No re-open follows: the same handles and readers, nothing sent to either mouse.
    QTest::qWait(300);
    EXPECT_EQ(FeatureDeviceHandle, handle);
    EXPECT_EQ(w.m_pReadThread2, reader);
    EXPECT_TRUE(x418->log().empty());
    EXPECT_TRUE(kadrix->log().empty());

    saveCurrentProductName(QStringLiteral("X419"));
    w.RefreshMouseList();
    EXPECT_EQ(currentProductName(), QStringLiteral("KADRIX"));
    EXPECT_EQ(w.m_pBtnMouseSelect->m_strCaption, QStringLiteral("KADRIX"));
}

TEST_F(HotplugTest, PickingAMouseInTheMenuSwitchesInItsOrderWithItsWaits) {
    auto x418 = plugProduct("X418");
    auto three = plugProduct("6247 3325");
    MousecfgWidget& w = makeWindow();
    ASSERT_EQ(currentProductName(), QStringLiteral("X418"));
    ASSERT_EQ(menuTexts(w.m_pModeMenu).size(), 5);
    moveAway(w);
    pauser_.snapshot = [&w] {
        return std::string(w.m_pReadThread || w.m_pReadThread2 ? "readers" : "no readers") +
               (FeatureDeviceHandle ? ", open " : ", closed ") +
               currentProductName().toStdString() + ", " +
               std::to_string(w.m_pModeMenu->actions().size()) + " modes";
    };

    mouseMenuEntry(w, QStringLiteral("6247 3325"))->trigger();
    EXPECT_EQ(pauser_.seen(), (std::vector<std::string>{
                                  "50 no readers, open X418, 5 modes",
                                  "50 no readers, closed X418, 5 modes",
                                  "50 no readers, open 6247 3325, 3 modes",
                              }));
    EXPECT_EQ(w.m_pBtnMouseSelect->m_strCaption, QStringLiteral("6247 3325"));
    expectSwitchedTo(w, QStringLiteral("6247 3325"), 3);
    EXPECT_EQ(LiveSettings.profileNames[0], QStringLiteral("Profile 1"));
    pauser_.snapshot = nullptr;
    expectOpen(w, *three, *x418);

    // And back, with the five entries of the other product.
    moveAway(w);
    mouseMenuEntry(w, QStringLiteral("X418"))->trigger();
    expectSwitchedTo(w, QStringLiteral("X418"), 5);
    expectOpen(w, *x418, *three);
}

TEST_F(HotplugTest, AProductSwitchRebuildsTheLiftOffMenu) {
    auto with3mm = plugProduct("6442 3399");
    auto without3mm = plugProduct("6442 3395");
    MousecfgWidget& w = makeWindow();
    const auto entries = [&w] { return menuTexts(w.m_pLiftOff->m_pLiftMenu); };
    const QStringList all = {"3 mm", "2 mm", "1 mm"}, short_ = {"2 mm", "1 mm"};
    EXPECT_EQ(entries(), currentProductName() == QStringLiteral("6442 3395") ? short_ : all);
    mouseMenuEntry(w, QStringLiteral("6442 3395"))->trigger();
    EXPECT_EQ(entries(), short_);
    EXPECT_EQ(w.m_pLiftOff->m_iLiftHigh, LiveSettings.LiftHigh);
    mouseMenuEntry(w, QStringLiteral("6442 3399"))->trigger();
    EXPECT_EQ(entries(), all);
}

TEST_F(HotplugTest, RemovingTheCurrentMouseOpensTheFirstRemainingAtOnce) {
    auto x418 = plugProduct("X418");
    auto x419 = plugProduct("X419");
    auto three = plugProduct("6247 3325");
    saveCurrentProductName(QStringLiteral("X419"));
    MousecfgWidget& w = makeWindow();
    ASSERT_EQ(currentProductName(), QStringLiteral("X419"));

    moveAway(w);
    unplugAndRemove(x419);
    EXPECT_EQ(w.m_DetectedMice, (QStringList{"X418", "6247 3325"}));
    expectSwitchedTo(w, QStringLiteral("X418"), 5);
    expectOpen(w, *x418, *three);

    moveAway(w);
    unplugAndRemove(x418);
    EXPECT_TRUE(w.m_pBtnMouseSelect->isHidden());
    expectSwitchedTo(w, QStringLiteral("6247 3325"), 3);
    three->clearLog();
    w.m_pModeActions[2]->trigger();
    EXPECT_FALSE(three->acceptedFeatureReports().empty());
    // The removal switch waits for nothing; each Mode entry for its send.
    EXPECT_EQ(pauser_.seen(), (std::vector<std::string>{"100", "100"}));
    EXPECT_FALSE(NoMouseNoticeOpen);
}

TEST_F(HotplugTest, ThroughThePollerASecondMouseJoinsAndTheCurrentOnesRemovalSwitches) {
    auto x418 = plugProduct("X418");
    MousecfgServices s = services();
    s.deviceNotifier = [] {
        return std::make_unique<PollingHidNotifier>(enumerateHidCollections, 50);
    };
    MousecfgWidget& w = makeWindow(std::move(s));
    ASSERT_EQ(currentProductName(), QStringLiteral("X418"));
    auto three = plugProduct("6247 3325");
    ASSERT_TRUE(runSteps({{[&] { return w.connectedMiceCount == 2; }, nullptr}}, 5000));
    EXPECT_EQ(currentProductName(), QStringLiteral("X418"));
    EXPECT_FALSE(w.m_pBtnMouseSelect->isHidden());

    moveAway(w);
    simmouse::unplug(x418);
    ASSERT_TRUE(runSteps({{[&] { return w.connectedMiceCount == 1; }, nullptr}}, 5000));
    expectSwitchedTo(w, QStringLiteral("6247 3325"), 3);
    three->clearLog();
    w.m_pModeActions[0]->trigger();
    EXPECT_FALSE(three->acceptedFeatureReports().empty());
}

TEST_F(HotplugTest, RemovingAnotherMouseOrAnUnrelatedDeviceLeavesTheOpenOneAlone) {
    auto kadrix = plugProduct("KADRIX");
    auto x418 = plugProduct("X418");
    saveCurrentProductName(QStringLiteral("X418"));
    MousecfgWidget& w = makeWindow();
    const hid_device* handle = FeatureDeviceHandle;
    const VelHidReadThread2* reader = w.m_pReadThread2;

    const simmouse::DeviceSetup& ids = x418->setup();
    const HidCollectionRecord foreign[] = {
        {"/dev/hidraw9", 0, 0, 0, 1, 2},
        {"/dev/hidraw9", 0, 0, 0, 0, 0},
        {x418->path(0), ids.vendorId, ids.productId, ids.release, 1, 2},  // its boot interface
    };
    for (const HidCollectionRecord& r : foreign)
        notifier_->remove(r);
    unplugAndRemove(kadrix);
    EXPECT_EQ(w.connectedMiceCount, 1);
    EXPECT_EQ(currentProductName(), QStringLiteral("X418"));
    EXPECT_TRUE(w.m_pBtnMouseSelect->isHidden());
    EXPECT_EQ(FeatureDeviceHandle, handle);
    EXPECT_EQ(w.m_pReadThread2, reader);
    EXPECT_FALSE(NoMouseNoticeOpen);
    QTest::qWait(300);
    EXPECT_EQ(openMessageBox(), nullptr);
}

TEST_F(HotplugTest, UnpluggingTheSecondMouseOfAProductKeepsTheFirstOpen) {
    auto first = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    // The start-up timer shows the window first: left until the last mouse had gone, it would
    // show a notice of its own, and a second one would follow the one the test closes.
    ASSERT_TRUE(runSteps({{[&] { return w.isVisible(); }, nullptr}}));
    const hid_device* handle = FeatureDeviceHandle;
    auto second = plugProduct("X418");
    arrive(*second);
    EXPECT_EQ(w.connectedMiceCount, 1);  // one row, one product

    unplugAndRemove(second);
    EXPECT_EQ(w.connectedMiceCount, 1);
    EXPECT_EQ(FeatureDeviceHandle, handle);
    ASSERT_NE(w.m_pReadThread2, nullptr);
    EXPECT_FALSE(NoMouseNoticeOpen);
    expectOpen(w, *first, *second);

    unplugAndRemove(first);
    EXPECT_EQ(w.connectedMiceCount, 0);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_TRUE(NoMouseNoticeOpen);
    ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                           [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); }},
                          {[] { return openMessageBox() == nullptr; }, nullptr}}));
}

TEST_F(HotplugTest, AFirstMouseIsOpenedWithItsModesAndOneGoneWithinTheWaitLeavesTheNotice) {
    MousecfgWidget& w = makeWindow();
    std::shared_ptr<simmouse::Device> brief, three;
    bool stillUp = false;
    ASSERT_TRUE(runSteps({
        {[] { return openMessageBox() != nullptr; },
         [&] {
             brief = plugProduct("X418");
             arrive(*brief);
             unplugAndRemove(brief);  // gone before the re-open
         }},
        {[&] { return w.m_pReadThread == nullptr; }, [] { QTest::qWait(400); }},
        {[] { return true; },
         [&] {
             stillUp = openMessageBox() != nullptr;
             EXPECT_EQ(w.deviceConnected, 0);
             EXPECT_EQ(FeatureDeviceHandle, nullptr);
             moveAway(w);
             three = plugProduct("6247 3325");
             arrive(*three);
         }},
        {[] { return openMessageBox() == nullptr; }, nullptr},
    }));
    EXPECT_TRUE(stillUp) << "the notice closed without a mouse";
    EXPECT_EQ(w.deviceConnected, 1);
    expectSwitchedTo(w, QStringLiteral("6247 3325"), 3);
    // The chosen marker alone has its pressed flag clear.
    EXPECT_FALSE(w.m_pFrontMarkers[0]->pressedFlag()) << "marker 0 of the front group chosen";
    EXPECT_TRUE(w.m_pFrontMarkers[1]->pressedFlag());
    EXPECT_TRUE(w.m_pSideMarkers[3]->pressedFlag());
}

TEST_F(HotplugTest, AModeEntrySendsTheProfileAndTheRefreshAndSetsItsPointerSpeed) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    LiveSettings.profiles[2].DPI_INFO[1].x = 77;
    LiveSettings.profiles[2].mousespeed = 13;
    DeviceSettings = LiveSettings;  // as the last send of everything left it
    mouse->clearLog();
    pauser_.clear();

    w.m_pModeActions[2]->trigger();
    const std::vector<simmouse::LoggedReport> sent = mouse->acceptedFeatureReports();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].bytes[1], std::uint8_t(FeatureCommand::Write));
    EXPECT_EQ(mouse->bytes(0x002C, 2), (std::vector<std::uint8_t>{2, 0}));
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].bytes[1], std::uint8_t(FeatureCommand::Apply)) << i;
    EXPECT_EQ(mouse->applies(), (std::vector<std::uint8_t>{0x01, 0x04, 0x01, 0x02, 0x08, 0x10}));
    EXPECT_EQ(pauser_.seen(), std::vector<std::string>{"100"});

    EXPECT_EQ(LiveSettings.ProfileID, 2);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 3"));
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO[1].x, 77u);
    EXPECT_EQ(w.m_pEditProfileName->text(), LiveSettings.profileNames[2]);
    QSettings config(productConfigPath(), QSettings::IniFormat);
    EXPECT_EQ(config.value(QStringLiteral("Config/ProfileID")).toInt(), 2);
    ASSERT_FALSE(desktop_.pointer.speeds().empty());
    EXPECT_EQ(desktop_.pointer.speeds().back(), 13);
}

TEST_F(HotplugTest, TheWindowFollowsTheMousesReportsAndIgnoresValuesItHasNoPlaceFor) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    DeviceSettings = LiveSettings;
    DeviceSettings.profiles[1].mousespeed = 9;
    mouse->clearLog();
    const auto awaitRate = [&](quint8 rate) {
        mouse->sendStatus(kStatusPollRate, rate);
        return runSteps(
            {{[&] { return LiveSettings.profiles[w.windowProfileIndex()].pollrate == rate; },
              nullptr}},
            5000);
    };

    mouse->sendStatus(kStatusProfile, 1);
    ASSERT_TRUE(runSteps({{[] { return LiveSettings.ProfileID == 1; }, nullptr}}, 5000));
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 2"));
    ASSERT_FALSE(desktop_.pointer.speeds().empty());
    EXPECT_EQ(desktop_.pointer.speeds().back(), 9);

    mouse->sendStatus(kStatusDpiStage, 2);
    ASSERT_TRUE(runSteps({{[] { return LiveSettings.profiles[1].dpi == 2; }, nullptr}}, 5000));
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.dpi, 2);
    MouseProfile saved;
    loadProfileFile(&saved, LiveSettings.profileNames[1]);
    EXPECT_EQ(saved.dpi, 2);

    ASSERT_TRUE(awaitRate(2));
    EXPECT_EQ(w.m_pReportRate->m_pBtnRate->m_strCaption, QStringLiteral("500 HZ"));
    EXPECT_EQ(w.m_pReportRate->m_ProfileData.pollrate, 2);
    // Out of range: each followed by a valid rate, which shows that it was read.
    mouse->sendStatus(kStatusProfile, 5);
    mouse->sendStatus(kStatusDpiStage, 7);
    mouse->sendStatus(kStatusPollRate, 3);
    ASSERT_TRUE(awaitRate(4));
    EXPECT_EQ(w.m_pReportRate->m_pBtnRate->m_strCaption, QStringLiteral("250 HZ"));
    EXPECT_EQ(LiveSettings.ProfileID, 1);
    EXPECT_EQ(LiveSettings.profiles[1].dpi, 2);
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.dpi, 2);
    EXPECT_TRUE(mouse->log().empty()) << "nothing is sent back";

    // The lift-off slot has no signal: called directly.
    w.slotRefreshLift(1);
    EXPECT_EQ(LiveSettings.LiftHigh, 1);
    EXPECT_EQ(w.m_pLiftOff->m_iLiftHigh, 1);
    EXPECT_EQ(w.m_pLiftOff->m_pBtnLift->m_strCaption, QStringLiteral("2 mm"));
    w.slotRefreshLift(3);
    EXPECT_EQ(LiveSettings.LiftHigh, 1);
    EXPECT_EQ(w.m_pLiftOff->m_iLiftHigh, 1);

    // Unplugged while the readers wait: they end before the handles close (the simulated
    // mouse reports a close during a read).
    unplugAndRemove(mouse);
    EXPECT_EQ(w.m_pReadThread2, nullptr);
    EXPECT_TRUE(simmouse::violations().empty()) << simmouse::describeViolations();
    ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                           [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); }},
                          {[] { return openMessageBox() == nullptr; }, nullptr}}));
}

TEST_F(HotplugTest, AMouseArrivingOrGoingAndAProductSwitchEndARecordingAsStopDoes) {
    auto x418 = plugProduct("X418");
    auto three = plugProduct("6247 3325");
    MousecfgWidget& w = makeWindow();
    MacroDialog& page = *w.m_pMacroDialog;
    ASSERT_EQ(page.newMacro(), 1);
    const QString macro = page.currentMacroName();
    const int hooksBefore = installedKeyboardHookCount();
    std::shared_ptr<simmouse::Device> back;
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a product switch", [&] { mouseMenuEntry(w, QStringLiteral("6247 3325"))->trigger(); }},
        {"the current mouse gone", [&] { unplugAndRemove(three); }},
        {"a mouse back", [&] { arrive(*(back = plugProduct("6247 3325"))); }},
        {"the last mouse gone",
         [&] {
             unplugAndRemove(back);
             unplugAndRemove(x418);
         }},
    };
    const std::vector<MacroEvent> keyA = {{0x84, 4, 0}, {0x04, 4, 0}};
    std::vector<MacroEvent> saved;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        w.switchTab(3);
        page.m_pBtnStart->click();
        ASSERT_TRUE(page.isRecording());
        ASSERT_FALSE(w.m_pBtnTabs[0]->isEnabled());
        testkeys::tap(0x1E);  // A
        c.change();
        EXPECT_FALSE(page.isRecording());
        EXPECT_EQ(installedKeyboardHookCount(), hooksBefore);
        EXPECT_FALSE(page.m_pBtnStart->isHidden());
        EXPECT_TRUE(page.m_pBtnStop->isHidden());
        for (VelPushButton* b : {w.m_pBtnTabs[0], w.m_pBtnTabs[3], w.m_pBtnApply, w.m_pBtnClose,
                                 w.m_pBtnMouseSelect, page.m_pBtnNew, page.m_pBtnSave})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w.m_pEditProfileName->isEnabled());
        EXPECT_TRUE(page.m_pMacroList->isEnabled());
        // The rows are kept and saved as STOP saves them.
        EXPECT_EQ(readMacroFile(macro), keyA);
        testkeys::tap(0x30);  // B, after the end: not recorded
        EXPECT_EQ(page.events(), QVector<MacroEvent>(keyA.begin(), keyA.end()));
    }
}

TEST_F(HotplugTest, TheThreeProfileProductIgnoresAReportOfProfileThree) {
    auto mouse = plugProduct("6247 3325");
    MousecfgWidget& w = makeWindow();
    mouse->sendStatus(kStatusProfile, 3);
    mouse->sendStatus(kStatusProfile, 2);
    ASSERT_TRUE(runSteps({{[] { return LiveSettings.ProfileID == 2; }, nullptr}}, 5000));
    mouse->sendStatus(kStatusProfile, 3);
    mouse->sendStatus(kStatusPollRate, 8);
    ASSERT_TRUE(
        runSteps({{[&] { return LiveSettings.profiles[2].pollrate == 8; }, nullptr}}, 5000));
    EXPECT_EQ(LiveSettings.ProfileID, 2);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 3"));
}

}  // namespace
