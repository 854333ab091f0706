// The pointer and scroll speed page, the report-rate page and the lift-off page: what each writes
// and when, the captions, the lift-off menu per product, and the geometry at a scale.
#include "mouse/device/settings_paths.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/ui/page_fixture.h"

#include <QMenu>
#include <QSettings>
#include <QSpinBox>

#include <array>
#include <memory>
#include <tuple>

namespace {

using SpeedPageTest = PageTest;

QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

TEST_F(SpeedPageTest, ShownValuesAreLimitedAndWrittenBackOnlyWhenTheyChange) {
    MouseProfile& profile = LiveSettings.profiles[0];
    profile.mousespeed = 5;
    profile.scrollspeed = 3;
    VelPointSpeed page(&profile, nullptr);
    page.setProfile(&profile);
    EXPECT_EQ(page.m_pSliderPointer->value(), 5);
    EXPECT_EQ(page.m_pSpinScroll->value(), 3);

    struct Case {
        int mouse, scroll, shownMouse, shownScroll;
    };
    const Case cases[] = {{0, 0, 1, 1}, {21, 200, 20, 20}, {7, 20, 7, 20}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse << " " << c.scroll);
        MouseProfile other;
        other.mousespeed = std::uint8_t(c.mouse);
        other.scrollspeed = std::uint8_t(c.scroll);
        page.setProfile(&other);
        EXPECT_EQ(page.m_pSliderPointer->value(), c.shownMouse);
        EXPECT_EQ(page.m_pSpinScroll->value(), c.shownScroll);
        EXPECT_EQ(other.mousespeed, c.shownMouse);
        EXPECT_EQ(other.scrollspeed, c.shownScroll);
        EXPECT_EQ(page.m_pProfile, &other);
    }
    // An equal value runs no handler.
    MouseProfile same;
    same.mousespeed = 1;
    same.scrollspeed = 1;
    debugLines().clear();
    page.setProfile(&same);
    EXPECT_FALSE(debugLines().join('\n').contains(QStringLiteral("slider_clicked")));
    EXPECT_EQ(profile.mousespeed, 5);  // the first profile is left alone
}

TEST_F(SpeedPageTest, SliderAndSpinBoxEachSetTheirFieldAtOnce) {
    MouseProfile& profile = LiveSettings.profiles[LiveSettings.ProfileID];
    profile.mousespeed = 10;
    profile.scrollspeed = 4;
    VelPointSpeed page(&profile, nullptr);
    page.setProfile(&profile);
    page.m_pSliderPointer->setValue(15);
    EXPECT_EQ(LiveSettings.profiles[LiveSettings.ProfileID].mousespeed, 15);
    EXPECT_EQ(LiveSettings.profiles[LiveSettings.ProfileID].scrollspeed, 4);
    page.m_pSpinScroll->setValue(9);
    EXPECT_EQ(profile.scrollspeed, 9);
    EXPECT_EQ(profile.mousespeed, 15);
    EXPECT_TRUE(debugLines().contains(QStringLiteral("slider_clicked 1 = 15")));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("slider_clicked 1 = 9")));
}

TEST_F(SpeedPageTest, AtScaleTwoTheSliderDoublesAndTheSpinBoxFontDoesNot) {
    {
        QSettings root(rootConfigPath(), QSettings::IniFormat);
        root.setValue(QStringLiteral("FONT_LIST/FONT_0"), QStringLiteral("Sans"));
        root.setValue(QStringLiteral("FONT_LIST/FONT_SIZE_0"), 12);
    }
    SetScaleFactor(2.0);
    MouseProfile profile;
    VelPointSpeed page(&profile, nullptr);
    page.resize(912, 154);
    page.setProfile(&profile);
    EXPECT_EQ(page.m_pSliderPointer->geometry(), QRect(40, 70, 456, 50));
    EXPECT_EQ(page.m_pSpinScroll->geometry(), QRect(560, 70, 140, 40));
    EXPECT_EQ(page.m_pLblPointer->geometry(), QRect(40, 20, 460, 40));
    EXPECT_EQ(page.m_pLblScroll->m_strText, QStringLiteral("SCROLL SPEED"));
    EXPECT_EQ(page.m_pLblPointer->m_strText, QStringLiteral("POINTER SPEED"));
    EXPECT_EQ(page.m_pSpinScroll->font().pixelSize(), 12);
    EXPECT_EQ(page.m_pSpinScroll->font().family(), QStringLiteral("Sans"));
}

TEST_F(SpeedPageTest, TheRatePageChangesOnlyItsCopy) {
    MouseProfile& profile = LiveSettings.profiles[0];
    profile.pollrate = 1;
    VelReportRate page(&profile, nullptr);
    EXPECT_EQ(page.m_pBtnRate->m_strCaption, QStringLiteral("1000 HZ"));
    EXPECT_EQ(menuTexts(page.m_pRateMenu), (QStringList{"125 HZ", "250 HZ", "500 HZ", "1000 HZ"}));
    page.m_pRateActions[2]->trigger();
    EXPECT_EQ(page.m_ProfileData.pollrate, 2);
    EXPECT_EQ(page.m_pBtnRate->m_strCaption, QStringLiteral("500 HZ"));
    EXPECT_EQ(LiveSettings.profiles[0].pollrate, 1);
    page.m_pRateActions[0]->trigger();
    EXPECT_EQ(page.m_ProfileData.pollrate, 8);

    // A rate not in the menu is kept, and the caption stays.
    MouseProfile odd = profile;
    odd.pollrate = 3;
    odd.dpi = 4;
    page.setProfile(&odd);
    EXPECT_EQ(page.m_ProfileData, odd);
    EXPECT_EQ(page.m_pBtnRate->m_strCaption, QStringLiteral("125 HZ"));
    odd.pollrate = 4;
    page.setProfile(&odd);
    EXPECT_EQ(page.m_pBtnRate->m_strCaption, QStringLiteral("250 HZ"));
}

TEST_F(SpeedPageTest, TheLiftOffMenuFollowsTheProduct) {
    struct Case {
        const char* product;
        int value;
        const char* caption;
        QStringList entries;
    };
    const Case cases[] = {
        {"6442 3399", 1, "2 mm", {"3 mm", "2 mm", "1 mm"}},
        {"6442 3395", 0, "3 mm", {"2 mm", "1 mm"}},
        {"6442 3395", 2, "1 mm", {"2 mm", "1 mm"}},
        {"6452", 7, "1 mm", {"3 mm", "2 mm", "1 mm"}},  // 7 keeps the caption before
    };
    std::uint8_t lift = 2;
    VelLiftOffDistance page(&lift, nullptr);
    EXPECT_EQ(page.m_iLiftHigh, 2);
    EXPECT_EQ(page.m_pBtnLift->m_strCaption, QStringLiteral("1 mm"));
    EXPECT_EQ(menuTexts(page.m_pLiftMenu).size(), 3);
    const std::array<VelAction*, 3> entries = page.m_pLiftActions;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.value);
        saveCurrentProductName(QString::fromLatin1(c.product));
        page.SetValue(c.value);
        EXPECT_EQ(page.m_iLiftHigh, c.value);
        EXPECT_EQ(page.m_pBtnLift->m_strCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(menuTexts(page.m_pLiftMenu), c.entries);
        EXPECT_EQ(page.m_pLiftActions, entries);  // the same entries again
    }
    page.m_pLiftActions[2]->trigger();
    EXPECT_EQ(page.m_iLiftHigh, 2);
    page.m_pLiftActions[0]->trigger();
    EXPECT_EQ(page.m_iLiftHigh, 0);
    EXPECT_EQ(page.m_pBtnLift->m_strCaption, QStringLiteral("3 mm"));
    EXPECT_EQ(lift, 2);
}

TEST_F(SpeedPageTest, AtOneAndAHalfTheButtonsAndMenusScale) {
    SetScaleFactor(1.5);
    MouseProfile profile;
    profile.pollrate = 2;
    std::uint8_t lift = 0;
    VelReportRate rate(&profile, nullptr);
    VelLiftOffDistance liftOff(&lift, nullptr);
    rate.resize(298, 699);
    liftOff.resize(298, 348);
    for (auto [button, menu, title] :
         {std::tuple{rate.m_pBtnRate, rate.m_pRateMenu, rate.m_pLblTitle},
          std::tuple{liftOff.m_pBtnLift, liftOff.m_pLiftMenu, liftOff.m_pLblTitle}}) {
        EXPECT_EQ(button->geometry(), QRect(30, 60, 264, 30));
        EXPECT_EQ(menu->minimumWidth(), 225);
        EXPECT_EQ(menu->maximumWidth(), 225);
        EXPECT_EQ(title->geometry(), QRect(30, 30, 255, 30));
        EXPECT_EQ(button->menu(), menu);
    }
    EXPECT_EQ(rate.m_pLblTitle->m_strText, QStringLiteral("REPORT RATE"));
    EXPECT_EQ(liftOff.m_pLblTitle->m_strText, QStringLiteral("Lift Off Distance"));
    EXPECT_EQ(rate.m_pRateMenu->styleSheet(), RateMenuStyleSheet);
    EXPECT_FALSE(RateMenuStyleSheet.contains(QStringLiteral("padding")));
}

}  // namespace
