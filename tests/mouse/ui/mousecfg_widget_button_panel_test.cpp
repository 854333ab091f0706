// The button panel inside the main window: its place and scale, the selection it shares with
// the markers, the views, the profile it edits, and a key assigned through it reaching the
// simulated mouse with Apply.
#include "mouse/device/memory_map.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/injected_keys.h"
#include "tests/support/mouse/no_pauses.h"

#include <vector>

namespace {

class PanelInWindowTest : public MainWindowTest {
protected:
    MousecfgWidget& customize(const std::string& product) {
        mouse_ = plugProduct(product);
        MousecfgWidget& w = makeWindow();
        w.m_pBtnTabs[1]->click();
        return w;
    }
    static std::vector<int> visibleCaptions(const VelBtnWindow& panel) {
        std::vector<int> shown;
        for (int r = 0; r < kPanelButtonCount; ++r) {
            if (!panel.m_btnCaption[size_t(r)]->isHidden())
                shown.push_back(r);
        }
        return shown;
    }

    std::shared_ptr<simmouse::Device> mouse_;
    ScopedNoPauses noPauses_;  // the whole test, set-up and tear-down included
};

QRect scaled(int x, int y, int w, int h, double f) {
    return QRect(scaledLength(x, f), scaledLength(y, f), scaledLength(w, f), scaledLength(h, f));
}

TEST_F(PanelInWindowTest, ThePanelTakesTheWindowsScaleAndLeavesTheProgramsAlone) {
    MousecfgWidget& w = customize("KADRIX");
    VelBtnWindow* panel = w.m_pBtnWindow;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("VelBtnWindow"));
    EXPECT_EQ(panel->geometry(), QRect(285, 342, 664, 199));
    w.m_dScale = 1.25;
    SetScaleFactor(1.25);
    w.layoutForScale();
    EXPECT_EQ(ScaleFactor(), 1.25);
    EXPECT_EQ(panel->m_dScale, 1.25);
    EXPECT_EQ(panel->geometry(), scaled(285, 342, 664, 199, 1.25));
    EXPECT_EQ(panel->m_btnCaption[0]->geometry(), scaled(29, 62, 150, 20, 1.25));
    EXPECT_EQ(panel->m_btnBtn[0]->geometry(), QRect(33, 25, 31, 31));
    EXPECT_EQ(panel->m_btnBtn[35]->geometry().x(), 633);
    EXPECT_EQ(panel->m_pFireKeyWindow->geometry(), scaled(30, 86, 560, 100, 1.25));
}

TEST_F(PanelInWindowTest, MarkersAndPanelButtonsSelectEachOther) {
    MousecfgWidget& w = customize("NORVAK2");
    VelBtnWindow& panel = *w.m_pBtnWindow;
    // The start: marker 0 and panel button 0.
    EXPECT_FALSE(w.m_pFrontMarkers[0]->pressedFlag());
    EXPECT_TRUE(w.m_pFrontMarkers[1]->pressedFlag());
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{0});
    EXPECT_EQ(panel.m_btnBtn[0]->look(), kLookNormal);

    w.m_pFrontMarkers[3]->click();
    EXPECT_EQ(panel.m_iIndex, 3);
    EXPECT_EQ(panel.m_iGroup, 0);
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{3});
    w.m_pWheelUpMarker->click();
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{40});

    panel.m_btnBtn[5]->click();
    EXPECT_EQ(w.m_iSelGroup, 0);
    EXPECT_EQ(w.m_iSelIndex[0], 5);
    EXPECT_FALSE(w.m_pFrontMarkers[5]->pressedFlag());
    EXPECT_TRUE(w.m_pFrontMarkers[3]->pressedFlag());
    EXPECT_TRUE(w.m_pWheelUpMarker->pressedFlag());

    // Side shows the panel's side view with the remembered side selection.
    w.m_pBtnSide->click();
    EXPECT_FALSE(panel.m_btnBtn[20]->isHidden());
    EXPECT_TRUE(panel.m_btnBtn[0]->isHidden());
    EXPECT_TRUE(panel.m_btnBtn[40]->isHidden());
    EXPECT_EQ(panel.m_iGroup, 1);
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{20});
    w.m_pSideMarkers[2]->click();
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{22});
    w.m_pBtnFront->click();
    EXPECT_FALSE(panel.m_btnBtn[0]->isHidden());
    EXPECT_TRUE(panel.m_btnBtn[20]->isHidden());
    EXPECT_EQ(visibleCaptions(panel), std::vector<int>{5});
}

TEST_F(PanelInWindowTest, SelectingAProfileRecaptionsThePanel) {
    MousecfgWidget& w = customize("NORVAK2");
    VelBtnWindow& panel = *w.m_pBtnWindow;
    LiveSettings.profiles[2].BUTTON_INFO[1].Fun = 39;
    w.selectProfile(2, false);
    EXPECT_EQ(panel.m_pProfile, &LiveSettings.profiles[2]);
    EXPECT_EQ(panel.m_btnCaption[1]->m_strCaption, QStringLiteral("Play/Pause"));
    // A language change reaches the panel's captions too.
    EXPECT_EQ(panel.m_btnCaption[40]->m_strCaption, QStringLiteral("Scroll Up"));
}

TEST_F(PanelInWindowTest, ASingleKeyAssignedInThePanelReachesTheMouseWithApply) {
    MousecfgWidget& w = customize("X418");
    VelBtnWindow& panel = *w.m_pBtnWindow;
    const int profile = w.windowProfileIndex();
    const std::vector<std::uint8_t> keypadEnter = {0x90, 0, 0x58, 0};
    const auto slotsHolding = [&](const std::vector<std::uint8_t>& bytes) {
        int found = 0;
        for (int k = 0; k < kButtonSlotsPerProfile; ++k)
            found += mouse_->bytes(buttonSlotAddress(profile, k), kButtonSlotSize) == bytes;
        return found;
    };
    ASSERT_EQ(slotsHolding(keypadEnter), 0);

    w.m_pFrontMarkers[1]->click();
    panel.functionAction(kEntrySingleKey)->trigger();
    ASSERT_FALSE(panel.m_pSingleKeyWindow->isHidden());
    testkeys::tap(0x1C, true);  // keypad Enter
    panel.m_pSingleKeyWindow->m_pBtnStop->click();
    EXPECT_EQ(LiveSettings.profiles[size_t(profile)].BUTTON_INFO[1].Fun, 6);
    EXPECT_EQ(LiveSettings.profiles[size_t(profile)].BUTTON_INFO[1].Res1, 229);
    EXPECT_EQ(slotsHolding(keypadEnter), 0);  // nothing sent before Apply

    ASSERT_TRUE(runSteps({{[] { return true; }, [&w] { w.m_pBtnApply->click(); }}}));
    EXPECT_EQ(slotsHolding(keypadEnter), 1);
    // The key window's hook goes with the window.
    window_.reset();
    EXPECT_EQ(installedKeyboardHookCount(), 0);
}

TEST_F(PanelInWindowTest, TheLastLeftCannotGoFromThePanel) {
    MousecfgWidget& w = customize("X418");
    VelBtnWindow& panel = *w.m_pBtnWindow;
    MouseProfile& profile = LiveSettings.profiles[size_t(w.windowProfileIndex())];
    for (ButtonInfo& button : profile.BUTTON_INFO) {
        if (button.Fun == 1)
            button.Fun = 5;
    }
    profile.BUTTON_INFO[0].Fun = 1;
    bool noticeShown = false;
    ASSERT_TRUE(
        runSteps({{[] { return true; }, [&] { panel.functionAction(kEntryRight)->trigger(); }},
                  {[] { return openMessageBox() != nullptr; },
                   [&] {
                       noticeShown = true;
                       openMessageBox()->accept();
                   }}}));
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(profile.BUTTON_INFO[0].Fun, 1);
}

}  // namespace
