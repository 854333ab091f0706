// The main window's commands against the simulated mouse: tabs and views, marker selection,
// Apply, OK, Cancel, Reset and Reset All with the progress dialog, locking while a macro is
// recorded, and the pages' requests.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/ui/vel_two_bar_slider.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/no_pauses.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <mutex>

namespace {

class CommandsTest : public MainWindowTest {
protected:
    // A window shown on the DPI tab with the product's mouse plugged in.
    MousecfgWidget& shownWindow(const std::string& product) {
        mouse_ = plugProduct(product);
        MousecfgWidget& w = makeWindow();
        w.show();
        w.m_pBtnTabs[2]->click();
        mouse_->clearLog();
        return w;
    }
    // Clicks the button from the event loop and answers the question it asks (Yes or No).
    static bool clickAndAnswer(VelPushButton* button, bool yes) {
        return runSteps({{[] { return true; }, [button] { button->click(); }},
                         {[] { return openMessageBox() != nullptr; },
                          [yes] {
                              QTest::mouseClick(openMessageBox()->findChild<QToolButton*>(
                                                    yes ? QStringLiteral("msgBoxYesBtn")
                                                        : QStringLiteral("msgBoxNoBtn")),
                                                Qt::LeftButton);
                          }}});
    }
    // The stage record the mouse holds for stage s of profile p.
    std::vector<std::uint8_t> stageOnMouse(int p, int s) const {
        return mouse_->bytes(stageRecordAddress(p, s), 5);
    }
    static std::vector<std::uint8_t> stageRecord(const DpiInfo& stage, int sensor) {
        const StageRegisters x = encodeStage(int(stage.x), sensor, StageAxis::X);
        const StageRegisters y = encodeStage(int(stage.y), sensor, StageAxis::Y);
        return {stage.used, x.reg, x.mode, y.reg, y.mode};
    }
    static MouseProfile savedProfile(int index) {
        MouseProfile saved;
        loadProfileFile(&saved, LiveSettings.profileNames[index]);
        return saved;
    }

    std::shared_ptr<simmouse::Device> mouse_;

private:
    ScopedNoPauses noPauses_;  // the whole test, set-up and tear-down included
};

// What each tab shows: the front and side pictures, Front and Side, the front, side and wheel
// markers, the button panel, the DPI tab's four pages, the lighting page, the macro page.
struct Shown {
    bool frontPicture, sidePicture, viewButtons, frontMarkers, sideMarkers, wheelMarkers, panel,
        dpiPages, lighting, macro;
    bool operator==(const Shown&) const = default;
};

Shown shownOf(const MousecfgWidget& w) {
    return {!w.m_pLblFrontPicture->isHidden(),
            !w.m_pLblSidePicture->isHidden(),
            !w.m_pBtnFront->isHidden() && !w.m_pBtnSide->isHidden(),
            !w.m_pFrontMarkers[0]->isHidden() && !w.m_pFrontMarkers[19]->isHidden(),
            !w.m_pSideMarkers[0]->isHidden() && !w.m_pSideMarkers[19]->isHidden(),
            !w.m_pWheelUpMarker->isHidden() && !w.m_pWheelDownMarker->isHidden(),
            !w.m_pBtnWindow->isHidden(),
            !w.m_pDpiWindow->isHidden() && !w.m_pPointSpeed->isHidden() &&
                !w.m_pReportRate->isHidden() && !w.m_pLiftOff->isHidden(),
            !w.m_pColorWindow->isHidden(),
            !w.m_pMacroDialog->isHidden()};
}

TEST_F(CommandsTest, EachTabShowsItsWidgetsAndTheCustomizeTabItsView) {
    auto mouse = plugProduct("NORVAK2");  // a product with a side view
    MousecfgWidget& w = makeWindow();
    // The window starts on LIGHTING.
    EXPECT_EQ(shownOf(w),
              (Shown{true, false, false, false, false, false, false, false, true, false}));
    struct Case {
        int tab;
        bool frontView;
        Shown shown;
    };
    const Case cases[] = {
        {2, true, {false, false, false, false, false, false, false, true, false, false}},
        {1, true, {true, false, true, true, false, true, true, false, false, false}},
        {3, true, {false, false, false, false, false, false, false, false, false, true}},
        {1, false, {false, true, true, false, true, false, true, false, false, false}},
        {0, false, {true, false, false, false, false, false, false, false, true, false}},
        {2, false, {false, false, false, false, false, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        w.m_bFrontView = c.frontView;
        w.m_pBtnTabs[c.tab]->click();
        EXPECT_EQ(shownOf(w), c.shown);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.m_pBtnTabs[i]->pressedFlag(), i == c.tab) << i;
        if (c.tab == 1) {
            EXPECT_EQ(w.m_pBtnFront->pressedFlag(), c.frontView);
            EXPECT_EQ(w.m_pBtnSide->pressedFlag(), !c.frontView);
        }
    }
    // Only the four tabs exist.
    w.switchTab(4);
    w.switchTab(-1);
    EXPECT_TRUE(w.m_pBtnTabs[2]->pressedFlag());
    w.slotGotoMacro(3);
    EXPECT_TRUE(w.m_pBtnTabs[3]->pressedFlag());
    EXPECT_FALSE(w.m_pMacroDialog->isHidden());
}

TEST_F(CommandsTest, MarkersSelectTheirGroupAndFrontReturnsToTheFrontGroup) {
    auto mouse = plugProduct("NORVAK2");
    MousecfgWidget& w = makeWindow();
    w.m_pBtnTabs[1]->click();
    const auto selectedOnly = [&w](const VelPushButton* chosen) {
        int others = 0;
        for (const VelPushButton* m : w.m_pFrontMarkers)
            others += m != chosen && m->pressedFlag();
        for (const VelPushButton* m : w.m_pSideMarkers)
            others += m != chosen && m->pressedFlag();
        for (const VelPushButton* m : {w.m_pWheelUpMarker, w.m_pWheelDownMarker})
            others += m != chosen && m->pressedFlag();
        return !chosen->pressedFlag() && others == 41;
    };

    w.m_pWheelDownMarker->click();
    EXPECT_EQ(w.m_iSelGroup, 2);
    EXPECT_EQ(w.m_iSelIndex[2], 1);
    EXPECT_TRUE(selectedOnly(w.m_pWheelDownMarker));

    w.m_pBtnSide->click();
    EXPECT_FALSE(w.m_bFrontView);
    EXPECT_EQ(w.m_iSelGroup, 1);
    EXPECT_EQ(w.m_iFrontGroup, 2);
    w.m_pSideMarkers[4]->click();  // selects like a front marker
    EXPECT_EQ(w.m_iSelGroup, 1);
    EXPECT_EQ(w.m_iSelIndex[1], 4);
    EXPECT_TRUE(selectedOnly(w.m_pSideMarkers[4]));
    w.m_pBtnSide->click();  // the shown view again: the front group stays remembered
    EXPECT_EQ(w.m_iFrontGroup, 2);

    w.m_pBtnFront->click();
    EXPECT_TRUE(w.m_bFrontView);
    EXPECT_EQ(w.m_iSelGroup, 2);
    EXPECT_FALSE(w.m_pWheelDownMarker->isHidden());
    EXPECT_TRUE(w.m_pSideMarkers[4]->isHidden());

    w.m_pFrontMarkers[3]->click();
    EXPECT_EQ(w.m_iSelGroup, 0);
    EXPECT_EQ(w.m_iSelIndex[0], 3);
    EXPECT_EQ(w.m_iSelIndex[2], 1);
    EXPECT_TRUE(selectedOnly(w.m_pFrontMarkers[3]));
    w.m_pWheelUpMarker->click();
    EXPECT_EQ(w.m_iSelIndex[2], 0);

    // The button panel's selection, and a pair without a marker.
    w.SelBtnChanged(7, 0);
    EXPECT_TRUE(selectedOnly(w.m_pFrontMarkers[7]));
    w.SelBtnChanged(20, 0);
    w.SelBtnChanged(2, 2);
    w.SelBtnChanged(0, 3);
    EXPECT_EQ(w.m_iSelGroup, 0);
    EXPECT_EQ(w.m_iSelIndex[0], 7);
    EXPECT_TRUE(selectedOnly(w.m_pFrontMarkers[7]));
}

TEST_F(CommandsTest, RecordingAMacroDisablesExactlyTheWindowsButtons) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    const QList<VelPushButton*> locked = {
        w.m_pBtnTabs[0],       w.m_pBtnTabs[1],     w.m_pBtnTabs[2],      w.m_pBtnTabs[3],
        w.m_pBtnLanguage,      w.m_pBtnClose,       w.m_pBtnMin,          w.m_pBtnMode,
        w.m_pBtnProfileSave,   w.m_pBtnProfileLoad, w.m_pBtnProfileReset, w.m_pBtnProfileAdd,
        w.m_pBtnProfileDelete, w.m_pBtnProfileCopy, w.m_pBtnResetAll,     w.m_pBtnOk,
        w.m_pBtnCancel,        w.m_pBtnApply,       w.m_pBtnNameApply,    w.m_pBtnMouseSelect};
    w.slotEnableButtons(false);
    QList<VelPushButton*> disabled;
    for (VelPushButton* b : w.findChildren<VelPushButton*>()) {
        if (!b->isEnabled())
            disabled << b;
    }
    EXPECT_EQ(QSet<VelPushButton*>(disabled.begin(), disabled.end()),
              QSet<VelPushButton*>(locked.begin(), locked.end()));
    for (VelPushButton* b : locked) {
        // The disabled look; the selected tab keeps its selected look.
        const int look = b == w.m_pBtnTabs[0] ? kLookHover : kLookDisabled;
        EXPECT_EQ(b->look(), look) << b->objectName().toStdString();
    }
    EXPECT_FALSE(w.m_pEditProfileName->isEnabled());
    EXPECT_TRUE(w.m_pDpiWindow->isEnabled());
    EXPECT_TRUE(w.m_pBtnFront->isEnabled());

    w.slotEnableButtons(true);
    for (VelPushButton* b : locked)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.m_pEditProfileName->isEnabled());
}

TEST_F(CommandsTest, ApplySavesAndSendsTheMovedStageInsideOneBatch) {
    MousecfgWidget& w = shownWindow("X418");
    const int current = w.windowProfileIndex();
    w.m_pDpiWindow->m_pTwoBar[1]->m_pSliderX->setValue(40);
    const DpiInfo moved = w.m_pDpiWindow->m_ProfileData.DPI_INFO[1];
    ASSERT_EQ(moved.x, 40u);

    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(LiveSettings.profiles[current].DPI_INFO[1], moved);
    EXPECT_EQ(savedProfile(current).DPI_INFO[1], moved);
    EXPECT_EQ(stageOnMouse(current, 1), stageRecord(moved, 3325));
    // The stage's write lies between the batch's begin and end marks.
    const std::vector<simmouse::LoggedReport> sent = mouse_->acceptedFeatureReports();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.front().bytes[1], 0xF5);
    EXPECT_EQ(sent.front().bytes[2], 0x00);
    EXPECT_EQ(sent.back().bytes[1], 0xF5);
    EXPECT_EQ(sent.back().bytes[2], 0x01);
    EXPECT_EQ(mouse_->batchBegins(), 1);
    EXPECT_EQ(mouse_->batchEnds(), 1);

    // With every report failing the dialog closes as well and the window stays usable.
    mouse_->failReportsFrom(0);
    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.m_pBtnApply->isEnabled());
}

TEST_F(CommandsTest, ApplySendsTheSpeedRateAndLiftOffPagesValues) {
    MousecfgWidget& w = shownWindow("6442 3399");
    const int current = w.windowProfileIndex();
    ASSERT_LT(current, 3);  // the first poll-rate report holds profiles 0..2
    w.m_pPointSpeed->m_pSliderPointer->setValue(15);
    w.m_pPointSpeed->m_pSpinScroll->setValue(7);
    w.m_pReportRate->m_pRateActions[1]->trigger();  // 250 HZ
    w.m_pLiftOff->m_pLiftActions[0]->trigger();     // 3 mm
    ASSERT_NE(LiveSettings.profiles[current].pollrate, 4);
    ASSERT_NE(LiveSettings.LiftHigh, 0);

    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(LiveSettings.profiles[current].mousespeed, 15);
    EXPECT_EQ(LiveSettings.profiles[current].pollrate, 4);
    EXPECT_EQ(LiveSettings.LiftHigh, 0);
    EXPECT_EQ(savedProfile(current).scrollspeed, 7);
    EXPECT_EQ(savedProfile(current).pollrate, 4);
    EXPECT_EQ(mouse_->bytes(std::uint16_t(kScrollSpeedAddress + 2 * current), 1),
              std::vector<std::uint8_t>{7});
    EXPECT_EQ(mouse_->bytes(std::uint16_t(kPollRateAddress + 2 * current), 1),
              std::vector<std::uint8_t>{4});
    EXPECT_EQ(mouse_->bytes(kLiftOffAddress, 1), std::vector<std::uint8_t>{0});
    ASSERT_FALSE(desktop_.pointer.speeds().empty());
    EXPECT_EQ(desktop_.pointer.speeds().back(), 15);
}

TEST_F(CommandsTest, OkSendsWhatTheProfileHeldWhileThePageKeepsItsMove) {
    MousecfgWidget& w = shownWindow("X418");
    const int current = w.windowProfileIndex();
    const DpiInfo before = LiveSettings.profiles[current].DPI_INFO[1];
    w.m_pDpiWindow->m_pTwoBar[1]->m_pSliderX->setValue(int(before.x) + 7);

    w.m_pBtnOk->click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(mouse_->batchEnds(), 1);
    EXPECT_EQ(LiveSettings.profiles[current].DPI_INFO[1], before);
    EXPECT_EQ(savedProfile(current).DPI_INFO[1], before);
    EXPECT_EQ(stageOnMouse(current, 1), stageRecord(before, 3325));
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO[1].x, before.x + 7);
}

TEST_F(CommandsTest, CancelHidesAndShowsTheCurrentProfileAsLastSaved) {
    MousecfgWidget& w = shownWindow("X418");
    const int current = w.windowProfileIndex();
    const int other = (current + 1) % 5;
    const MouseProfile saved = savedProfile(current);
    LiveSettings.profiles[current].scrollspeed = 17;  // an edit of a page on the record itself
    LiveSettings.profiles[other].scrollspeed = 18;
    w.m_pDpiWindow->m_pTwoBar[0]->m_pSliderY->setValue(int(saved.DPI_INFO[0].y) + 3);

    w.m_pBtnCancel->click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(LiveSettings.profiles[current].scrollspeed, saved.scrollspeed);
    EXPECT_EQ(LiveSettings.profiles[current].DPI_INFO, saved.DPI_INFO);
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO, saved.DPI_INFO);
    EXPECT_EQ(LiveSettings.profiles[other].scrollspeed, 18);  // unsaved edits elsewhere stay
    EXPECT_TRUE(mouse_->log().empty());
    QSettings config(productConfigPath(), QSettings::IniFormat);
    EXPECT_EQ(config.value(QStringLiteral("Config/ProfileID")).toInt(), current);
}

TEST_F(CommandsTest, ResetGivesTheCurrentProfileTheFirstDefaultsAndSendsThem) {
    MousecfgWidget& w = shownWindow("X418");
    w.selectProfile(2, false);
    LiveSettings.profiles[2].dpi = 3;
    LiveSettings.profiles[2].DPI_INFO[4].x = 70;
    const MouseSettings before = LiveSettings;

    // No: nothing changes, nothing is sent.
    ASSERT_TRUE(clickAndAnswer(w.m_pBtnProfileReset, false));
    EXPECT_EQ(LiveSettings, before);
    EXPECT_TRUE(mouse_->log().empty());

    ASSERT_TRUE(clickAndAnswer(w.m_pBtnProfileReset, true));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    MouseProfile defaults;
    setModelDefaultProfile(&defaults, 0);
    const MouseProfile& reset = LiveSettings.profiles[2];
    EXPECT_EQ(reset.dpi, 0);
    EXPECT_EQ(reset.DPI_INFO, defaults.DPI_INFO);
    EXPECT_EQ(reset.BUTTON_INFO, defaults.BUTTON_INFO);
    EXPECT_EQ(reset.LED_MODE, defaults.LED_MODE);
    EXPECT_EQ(LiveSettings.profiles[1], before.profiles[1]);
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO, defaults.DPI_INFO);
    EXPECT_EQ(w.m_pEditProfileName->text(), LiveSettings.profileNames[2]);
    // Saved and sent.
    EXPECT_EQ(savedProfile(2).DPI_INFO, defaults.DPI_INFO);
    EXPECT_EQ(savedProfile(2).dpi, 0);
    EXPECT_EQ(mouse_->batchEnds(), 1);
    for (int s = 0; s < kStageCount; ++s)
        EXPECT_EQ(stageOnMouse(2, s), stageRecord(defaults.DPI_INFO[s], 3325)) << s;
    EXPECT_EQ(mouse_->byte(activeStageAddress(2)), 0);
}

TEST_F(CommandsTest, ResetAllGivesEveryProfileItsDefaultsAndSendsThem) {
    MousecfgWidget& w = shownWindow("X418");
    LiveSettings.profiles[4].DPI_INFO[0].x = 66;
    LiveSettings.LiftHigh = 0;
    ASSERT_TRUE(clickAndAnswer(w.m_pBtnResetAll, true));
    MouseSettings defaults;
    setDefaultSettings(&defaults);
    EXPECT_EQ(LiveSettings, defaults);
    EXPECT_EQ(DeviceSettings, defaults);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 1"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Profile 1"));
    for (int p = 0; p < kProfileCount; ++p)
        EXPECT_EQ(stageOnMouse(p, 0), stageRecord(defaults.profiles[p].DPI_INFO[0], 3325)) << p;
    EXPECT_EQ(savedProfile(4).DPI_INFO, defaults.profiles[4].DPI_INFO);
}

TEST_F(CommandsTest, SelectingAProfileShowsItAndStoresItsIndexWithinTheModeEntries) {
    mouse_ = plugProduct("6247 3325");
    MousecfgWidget& w = makeWindow();
    LiveSettings.profiles[1].DPI_INFO[2].x = 44;
    w.selectProfile(1, false);
    EXPECT_EQ(LiveSettings.ProfileID, 1);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 2"));
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO[2].x, 44u);
    EXPECT_EQ(w.m_pEditProfileName->text(), LiveSettings.profileNames[1]);
    QSettings config(productConfigPath(), QSettings::IniFormat);
    EXPECT_EQ(config.value(QStringLiteral("Config/ProfileID")).toInt(), 1);
    // The three-profile product has no Mode entry 4.
    w.selectProfile(3, true);
    w.selectProfile(5, false);
    EXPECT_EQ(LiveSettings.ProfileID, 1);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 2"));
    // Loading from the file brings back what was saved.
    w.selectProfile(1, true);
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO, savedProfile(1).DPI_INFO);
    EXPECT_EQ(LiveSettings.profiles[1].ProfileName, LiveSettings.profileNames[1]);
}

TEST_F(CommandsTest, TheLastClickFunctionNoticeAndTheUnconnectedSlots) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    QString shown;
    ASSERT_TRUE(runSteps(
        {{[] { return true; }, [&w] { w.slotPopOneClickBox(); }},
         {[] { return openMessageBox() != nullptr; },
          [&shown] {
              for (const QLabel* label : openMessageBox()->findChildren<QLabel*>()) {
                  // VelLabel has no meta-object of its own.
                  if (const auto* l = dynamic_cast<const VelLabel*>(label))
                      shown += l->m_strText + QLatin1Char('|');
              }
              QTest::mouseClick(
                  openMessageBox()->findChild<QToolButton*>(QStringLiteral("msgBoxYesBtn")),
                  Qt::LeftButton);
          }}}));
    EXPECT_TRUE(shown.contains(QStringLiteral("AT LEAST ONE CLICK FUNCTION TO BE RETAINED.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Warning")));

    VelAction action(QStringLiteral("Gamer"), nullptr);
    w.slot_show_profilename(&action);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Gamer"));
    EXPECT_EQ(LiveSettings.profiles[w.windowProfileIndex()].ProfileName, QStringLiteral("Gamer"));
    w.OnProfileMenuCheck(nullptr);
}

}  // namespace
