// The button panel: its select buttons per product, selection and views, places at a scale, the
// function menus and captions in each language, the menu entries' effect on the selected record
// and the values of the key windows.
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/panel_marker_layout.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "tests/mouse/editors/button_panel_fixture.h"
#include "tests/support/pump_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

TEST_F(ButtonPanelTest, StartsWithFrontButtonOneSelectedAndOnlyItsCaption) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    EXPECT_EQ(p().m_iGroup, 0);
    EXPECT_EQ(p().m_iIndex, 0);
    EXPECT_EQ(visibleCaptions(), std::vector<int>{0});
    EXPECT_EQ(captionOf(0), QStringLiteral("Left"));
    VelPushButton* first = p().m_btnBtn[0];
    EXPECT_EQ(caption(first), QStringLiteral("1"));
    EXPECT_EQ(first->look(), kLookNormal);
    ASSERT_NE(first->currentPixmap(), nullptr);
    EXPECT_EQ(first->currentPixmap()->toImage(),
              QPixmap(skinPicturePath(QStringLiteral("btn_2.png"))).toImage());
    for (int r : {1, 9, 40, 41})
        EXPECT_EQ(p().m_btnBtn[size_t(r)]->look(), kLookHover) << r;
    // A Left button has no key window, so no hook is left installed.
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    EXPECT_TRUE(p().m_pFireKeyWindow->isHidden());
}

TEST_F(ButtonPanelTest, SelectButtonClicksSelectAndSignalButMarkerSelectionsDoNot) {
    fillProfile();
    build(QStringLiteral("KADRIX"));
    QSignalSpy spy(&p(), &VelBtnWindow::SelBtnControl);
    debugLines().clear();

    VelPushButton* sideThree = p().m_btnBtn[22];
    ASSERT_EQ(caption(sideThree), QStringLiteral("3"));
    sideThree->click();
    EXPECT_EQ(p().m_iGroup, 1);
    EXPECT_EQ(p().m_iIndex, 2);
    EXPECT_EQ(visibleCaptions(), std::vector<int>{22});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 1);
    EXPECT_TRUE(debugLines().contains(QStringLiteral("m_btnBtn 2")));
    EXPECT_EQ(sideThree->look(), kLookNormal);
    EXPECT_EQ(p().m_btnBtn[23]->look(), kLookHover);

    p().m_btnBtn[41]->click();  // wheel down
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 2);

    p().selectButton(1, 2);
    EXPECT_EQ(visibleCaptions(), std::vector<int>{41});
    EXPECT_EQ(captionOf(41), QStringLiteral("Scroll Down"));
    p().selectButton(5, 0);
    p().selectButton(6, 255);  // keeps the front group
    EXPECT_EQ(visibleCaptions(), std::vector<int>{6});
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ButtonPanelTest, ACaptionClickOnlyOpensItsMenu) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    p().show();
    QSignalSpy spy(&p(), &VelBtnWindow::SelBtnControl);
    QWidget* opened = nullptr;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup;
            popup->close();
        }
    });
    closer.start();
    // Never left waiting in a nested loop; the timer dies with the test.
    QTimer::singleShot(10000, &closer, &QTimer::stop);
    QTest::mouseClick(p().m_btnCaption[0], Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return opened != nullptr; }, 10000));
    closer.stop();
    EXPECT_EQ(opened, p().FunctionMenu);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(p().m_iIndex, 0);
    EXPECT_EQ(record(0).Fun, 1);
}

TEST_F(ButtonPanelTest, SideViewShowsThePlacedSideButtonsAndRecaptions) {
    fillProfile();
    build(QStringLiteral("KADRIX"));
    p().show();
    record(23).Fun = 4;  // changed behind the panel's back
    p().showFrontView(false, 3, 1);
    for (int r = 0; r < 20; ++r)
        EXPECT_FALSE(p().m_btnBtn[size_t(r)]->isVisible()) << r;
    EXPECT_FALSE(p().m_btnBtn[40]->isVisible());
    EXPECT_FALSE(p().m_btnBtn[41]->isVisible());
    for (int r = 20; r < 36; ++r) {
        EXPECT_TRUE(p().m_btnBtn[size_t(r)]->isVisible()) << r;
        EXPECT_FALSE(p().m_btnBtn[size_t(r)]->geometry().isEmpty()) << r;
    }
    for (int r = 36; r < 40; ++r)
        EXPECT_TRUE(p().m_btnBtn[size_t(r)]->geometry().isEmpty()) << r;
    EXPECT_EQ(visibleCaptions(), std::vector<int>{23});
    EXPECT_EQ(captionOf(23), QStringLiteral("Forward"));
    EXPECT_EQ(p().m_btnBtn[23]->look(), kLookNormal);

    p().showFrontView(true, 0, 0);
    EXPECT_TRUE(p().m_btnBtn[0]->isVisible());
    EXPECT_TRUE(p().m_btnBtn[40]->isVisible());
    EXPECT_FALSE(p().m_btnBtn[20]->isVisible());
}

TEST_F(ButtonPanelTest, AnotherProfileKeepsTheSelection) {
    fillProfile();
    build(QStringLiteral("KADRIX"));
    p().selectButton(4, 1);
    LiveSettings.profiles[1] = profile();
    LiveSettings.profiles[1].BUTTON_INFO[24].Fun = 39;
    p().setButtonData(&LiveSettings.profiles[1]);
    EXPECT_EQ(p().m_pProfile, &LiveSettings.profiles[1]);
    EXPECT_EQ(p().m_iGroup, 1);
    EXPECT_EQ(p().m_iIndex, 4);
    EXPECT_EQ(visibleCaptions(), std::vector<int>{24});
    EXPECT_EQ(captionOf(24), QStringLiteral("Play/Pause"));
}

TEST_F(ButtonPanelTest, AtOneAndAHalfEveryChildTakesItsScaledRectangle) {
    fillProfile();
    SetScaleFactor(1.25);
    build(QStringLiteral("ZORLAK2"), 1.0);
    // The panel's scale is its own: the key windows were built at the program's.
    EXPECT_EQ(ScaleFactor(), 1.25);
    EXPECT_EQ(p().m_pSniperWindow->m_dScale, 1.25);
    EXPECT_EQ(p().m_btnCaption[0]->geometry(), QRect(29, 62, 150, 20));
    p().layoutForScale(1.5);
    EXPECT_EQ(ScaleFactor(), 1.25);
    EXPECT_EQ(p().m_dScale, 1.5);
    for (VelPushButton* caption : p().m_btnCaption)
        EXPECT_EQ(caption->geometry(), QRect(43, 93, 225, 30));
    EXPECT_EQ(caption(p().m_btnBtn[9]), QStringLiteral("10"));
    EXPECT_EQ(p().m_btnBtn[9]->geometry(), QRect(472, 30, 37, 37));
    EXPECT_EQ(p().m_pSingleKeyWindow->geometry(), QRect(45, 129, 540, 150));
    EXPECT_EQ(p().m_pFireKeyWindow->geometry(), QRect(45, 129, 840, 150));
    EXPECT_EQ(p().m_pFireKeyWindow->m_dScale, 1.5);
    EXPECT_EQ(p().FunctionMenu->minimumWidth(), 240);
    EXPECT_EQ(p().WheelMenu->maximumWidth(), 240);
    for (QMenu* submenu : p().m_Submenus)
        EXPECT_EQ(submenu->minimumWidth(), 220);
    EXPECT_EQ(p().FunctionMenu->styleSheet(), p().m_Submenus[0]->styleSheet());
    EXPECT_FALSE(p().FunctionMenu->styleSheet().isEmpty());
}

// Front buttons by x, wheel up and down by x (-1: empty), side buttons by x.
struct MarkerCase {
    const char* product;
    double scale;
    std::vector<int> frontX;
    int wheelUpX, wheelDownX;
    std::vector<int> sideX;
};

TEST_F(ButtonPanelTest, EachProductGetsItsRowOfSelectButtons) {
    const std::vector<int> zorlakFront = {27, 59, 91, 123, 155, 187, 219, 251, 283, 315};
    const MarkerCase cases[] = {
        {"ZORLAK2", 1.0, zorlakFront, 347, 379, {}},
        {"KADRIX",
         1.25,
         {33, 73, 113, 153, 193, 233, 273},
         313,
         353,
         {33, 73, 113, 153, 193, 233, 273, 313, 353, 393, 433, 473, 513, 553, 593, 633}},
        {"TEST", 1.0, {27, 59, 91, 123, 155, 187, 219}, -1, -1, {}},
        {"NORVAK2", 1.0, {27, 59, 91, 123, 155, 187, 219, 251}, 283, 315, {27, 59, 91, 123, 155}},
        {"NO SUCH MOUSE", 1.0, {}, -1, -1, {}},
        {"zorlak2", 1.0, {}, -1, -1, {}},
    };
    fillProfile();
    build(QStringLiteral("TEST"));
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.product);
        saveCurrentProductName(QString::fromLatin1(c.product));
        p().layoutForScale(c.scale);
        const auto expectRow = [&](int first, const std::vector<int>& xs) {
            for (int k = 0; k < 20; ++k) {
                const QRect g = p().m_btnBtn[size_t(first + k)]->geometry();
                if (k < int(xs.size())) {
                    const int size = scaledLength(25, c.scale);
                    EXPECT_EQ(g, QRect(xs[size_t(k)], scaledLength(20, c.scale), size, size)) << k;
                } else {
                    EXPECT_EQ(g, QRect(0, 0, 0, 0)) << first + k;
                }
            }
        };
        expectRow(0, c.frontX);
        expectRow(20, c.sideX);
        const QRect up = p().m_btnBtn[40]->geometry(), down = p().m_btnBtn[41]->geometry();
        if (c.wheelUpX < 0) {
            EXPECT_EQ(up, QRect(0, 0, 0, 0));
            EXPECT_EQ(down, QRect(0, 0, 0, 0));
        } else {
            EXPECT_EQ(up.x(), c.wheelUpX);
            EXPECT_EQ(down.x(), c.wheelDownX);
            EXPECT_EQ(up.y(), scaledLength(20, c.scale));
        }
    }
    EXPECT_EQ(p().m_btnBtn[0]->geometry(), QRect(0, 0, 0, 0));
    EXPECT_EQ(findPanelMarkerLayout("KADRIX")->frontCount, 7);
    EXPECT_EQ(findPanelMarkerLayout("KADRIX "), nullptr);
}

TEST_F(ButtonPanelTest, SwitchingToAProductWithoutSideButtonsLeavesNoneOfTheOld) {
    fillProfile();
    build(QStringLiteral("6396"));
    p().showFrontView(false, 0, 1);
    for (int r = 20; r < 32; ++r)
        EXPECT_FALSE(p().m_btnBtn[size_t(r)]->geometry().isEmpty()) << r;
    saveCurrentProductName(QStringLiteral("X404"));
    p().layoutButtonMarkers();
    for (int r = 20; r < 40; ++r)
        EXPECT_TRUE(p().m_btnBtn[size_t(r)]->geometry().isEmpty()) << r;
    EXPECT_EQ(p().m_btnBtn[7]->geometry(), QRect(251, 20, 25, 25));
}

}  // namespace
