// The button panel's function menus in each language, the captions of the records' functions,
// and the menu entries and key-window values written into the selected record.
#include "mouse/editors/vel_combo_key_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "tests/mouse/editors/button_panel_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

using ButtonPanelMenuTest = ButtonPanelTest;

QString tr0(const char* text) {
    return QCoreApplication::translate("QObject", text);
}

TEST_F(ButtonPanelMenuTest, TheFunctionMenuOffersRecoilFilesInTheChineseLanguagesOnly) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    const QStringList head = {"Left",  "Right", "Middle",       "Forward",
                              "Back",  "Basic", "Windows",      "Advance",
                              "Media", "DPI",   "Profile Menu", "Polling Rate"};
    QStringList english = head;
    english << "Macro Manager"
            << "Led Switch"
            << "Button Off";
    EXPECT_EQ(texts(p().FunctionMenu), english);

    for (int language : {1, 2, 0}) {
        SCOPED_TRACE(language);
        CurrentLanguageId = language;
        p().retranslateUi();
        QStringList expected = head;
        expected << "Macro Manager";
        if (language != 0)
            expected << "GunFile Manager";
        expected << "Led Switch"
                 << "Button Off";
        EXPECT_EQ(texts(p().FunctionMenu), expected);
    }
    EXPECT_EQ(texts(p().WheelMenu),
              (QStringList{"Scroll Up", "Scroll Down", "Volume Up", "Volume Down", "Left", "Right",
                           "Middle", "Forward", "Back", "SINGLE KEY", "COMBO KEY"}));
    const QStringList windows = texts(p().m_Submenus[kWindowsMenu]);
    EXPECT_EQ(windows.size(), 14);
    EXPECT_EQ(windows.front(), QStringLiteral("Switch Window"));
    EXPECT_EQ(windows.back(), QStringLiteral("Mail"));
    EXPECT_EQ(texts(p().m_Submenus[kProfileMenu]),
              (QStringList{"Profile Switch", "Profile +", "Profile -"}));
}

TEST_F(ButtonPanelMenuTest, VolumeUpIsOneActionInBothMenus) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    VelAction* volumeUp = p().functionAction(kEntryVolumeUp);
    EXPECT_TRUE(p().WheelMenu->actions().contains(volumeUp));
    EXPECT_TRUE(p().m_Submenus[kMediaMenu]->actions().contains(volumeUp));
    // The rebuilt root entries are the wheel menu's too.
    EXPECT_TRUE(p().FunctionMenu->actions().contains(p().functionAction(kEntryLeft)));
    EXPECT_TRUE(p().WheelMenu->actions().contains(p().functionAction(kEntryLeft)));

    p().selectButton(0, 2);
    volumeUp->trigger();  // as from the wheel menu
    EXPECT_EQ(record(40).Fun, 43);
    p().selectButton(2, 0);
    volumeUp->trigger();  // as from the Media submenu
    EXPECT_EQ(record(2).Fun, 43);
    EXPECT_EQ(captionOf(2), QStringLiteral("Volume Up"));
}

TEST_F(ButtonPanelMenuTest, EachRecordShowsTheCaptionOfItsFunction) {
    struct Case {
        int record, fun;
        const char* macroName;
        const char* caption;
    };
    const Case cases[] = {
        {24, 4, "", "Forward"},
        {40, 52, "", "Scroll Up"},
        {41, 53, "", "Scroll Down"},
        {3, 52, "", ""},
        {3, 13, "", ""},
        {3, 0, "", ""},
        {5, 56, "", ""},
        {7, 55, "", "SNIPER"},
        {8, 59, "", "Profile Switch"},
        {9, 200, "gone macro", "gone macro"},
        {20, 510, "recoil", "recoil"},
        {6, 54, "", "Led Switch"},
    };
    fillProfile();
    for (const Case& c : cases) {
        record(c.record).Fun = c.fun;
        record(c.record).macroname = QString::fromUtf8(c.macroName);
    }
    build(QStringLiteral("KADRIX"));
    for (int language : {0, 1}) {
        CurrentLanguageId = language;
        if (language == 1) {
            ASSERT_TRUE(installLanguage("sc"));
        }
        p().retranslateUi();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << language << " record " << c.record);
            const QString expected =
                c.fun == 200 || c.fun == 510 ? QString::fromUtf8(c.caption) : tr0(c.caption);
            EXPECT_EQ(captionOf(c.record), *c.caption ? expected : QString());
        }
    }
}

TEST_F(ButtonPanelMenuTest, ALanguageChangeRetranslatesEveryEntryTitleAndCaption) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    EXPECT_EQ(captionOf(1), QStringLiteral("Back"));
    ASSERT_TRUE(installLanguage("tc"));
    CurrentLanguageId = 2;
    p().retranslateUi();
    for (int i = 0; i < kFunctionEntryCount; ++i)
        EXPECT_EQ(p().functionAction(i)->text(), tr0(kFunctionEntries[size_t(i)].text)) << i;
    for (int i = 0; i < kSubmenuCount; ++i)
        EXPECT_EQ(p().m_Submenus[size_t(i)]->title(), tr0(kSubmenuTitles[size_t(i)])) << i;
    EXPECT_NE(tr0("Back"), QStringLiteral("Back"));
    EXPECT_NE(tr0("Media"), QStringLiteral("Media"));
    EXPECT_EQ(captionOf(1), tr0("Back"));
    EXPECT_EQ(captionOf(0), tr0("Left"));
    EXPECT_TRUE(p().FunctionMenu->actions().contains(p().functionAction(kEntryGunFileManager)));
    EXPECT_EQ(caption(p().m_pFireKeyWindow->m_pBtnStop), tr0("STOP"));
}

TEST_F(ButtonPanelMenuTest, TheLastLeftCannotGoButASecondLeftAnywhereLetsItGo) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    QSignalSpy refused(&p(), &VelBtnWindow::PopOneClickBox);
    const ButtonInfo before = record(0);
    choose(kEntryRight);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(record(0), before);
    EXPECT_EQ(captionOf(0), QStringLiteral("Left"));
    choose(kEntryFireKey);
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(record(0), before);
    EXPECT_TRUE(p().m_pFireKeyWindow->isHidden());
    choose(kEntryLeft);  // Left on Left
    EXPECT_EQ(refused.count(), 2);

    record(25).Fun = 1;  // a side button ZORLAK2 does not have
    choose(kEntryRight);
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(record(0).Fun, 2);
    EXPECT_EQ(captionOf(0), QStringLiteral("Right"));
}

TEST_F(ButtonPanelMenuTest, FireKeyStartsFromTheWindowsDefaultsAndKeepsItsValues) {
    fillProfile();
    record(40).Fun = 1;  // a second Left, so that record 0 may change
    record(0).Res1 = 77;
    record(0).LoopNumber = 9;
    record(0).KeyNumber = 44;
    build(QStringLiteral("ZORLAK2"));
    choose(kEntryFireKey);
    EXPECT_EQ(record(0).Fun, 12);
    EXPECT_EQ(captionOf(0), QStringLiteral("FIRE KEY"));
    EXPECT_FALSE(p().m_pFireKeyWindow->isHidden());
    EXPECT_EQ(p().m_pFireKeyWindow->m_pEditTimes->text(), QStringLiteral("3"));
    EXPECT_EQ(p().m_pFireKeyWindow->m_pEditDelay->text(), QStringLiteral("10"));
    EXPECT_EQ(record(0).Res1, 129);
    EXPECT_EQ(record(0).LoopNumber, 3);
    EXPECT_EQ(record(0).KeyNumber, 10);

    p().m_pFireKeyWindow->m_pEditTimes->setText(QStringLiteral("7"));
    p().m_pFireKeyWindow->m_pEditDelay->setText(QStringLiteral("25"));
    p().m_pFireKeyWindow->m_pChkType[kFireMiddle]->click();
    EXPECT_EQ(record(0).Res1, 132);
    choose(kEntryFireKey);  // again: kept
    EXPECT_EQ(record(0).Res1, 132);
    EXPECT_EQ(record(0).LoopNumber, 7);
    EXPECT_EQ(record(0).KeyNumber, 25);
    choose(kEntryMiddle);
    EXPECT_EQ(record(0).Fun, 3);
    EXPECT_EQ(record(0).Res1, 132);
    EXPECT_EQ(record(0).LoopNumber, 7);
    EXPECT_EQ(record(0).KeyNumber, 25);
    EXPECT_TRUE(p().m_pFireKeyWindow->isHidden());
}

TEST_F(ButtonPanelMenuTest, EveryButtonNewlyGivenFireKeyHoldsTheDefaults) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    VelFireKeyWindow& fire = *p().m_pFireKeyWindow;
    for (int r = 1; r <= 2; ++r) {
        p().selectButton(quint8(r), 0);
        choose(kEntryFireKey);
        // The window showed the defaults already (it reported nothing) for record 2.
        EXPECT_EQ(record(r).Res1, 129) << r;
        EXPECT_EQ(record(r).LoopNumber, 3) << r;
        EXPECT_EQ(record(r).KeyNumber, 10) << r;
    }
    // Another button's values on show, then a new fire key: nothing of them stays.
    fire.m_pEditTimes->setText(QStringLiteral("7"));
    fire.m_pEditDelay->setText(QStringLiteral("25"));
    fire.m_pChkType[kFireRight]->click();
    EXPECT_EQ(record(2).Res1, 130);
    p().selectButton(3, 0);
    choose(kEntryFireKey);
    EXPECT_EQ(record(3).Res1, 129);
    EXPECT_EQ(record(3).LoopNumber, 3);
    EXPECT_EQ(record(3).KeyNumber, 10);
    EXPECT_EQ(fire.m_pEditTimes->text(), QStringLiteral("3"));
    EXPECT_EQ(record(2).LoopNumber, 7);
}

TEST_F(ButtonPanelMenuTest, SelectingAFireKeyButtonLeavesItsRecordAsStored) {
    fillProfile();
    const struct {
        int record;
        quint8 res1;
        quint8 times;
        std::int32_t delay;
    } stored[] = {
        {1, 100, 5, 6},    // a key that has no program key code (usage 0x64)
        {2, 0x82, 9, 20},  // Right
        {3, 0x04, 0, 0},   // A, times and delay never set
    };
    for (const auto& s : stored) {
        record(s.record).Fun = 12;
        record(s.record).Res1 = s.res1;
        record(s.record).LoopNumber = s.times;
        record(s.record).KeyNumber = s.delay;
    }
    build(QStringLiteral("ZORLAK2"));
    const MouseProfile before = profile();
    for (int r : {1, 2, 3, 1, 3, 2, 1}) {
        p().selectButton(quint8(r), 0);
        ASSERT_FALSE(p().m_pFireKeyWindow->isHidden()) << r;
    }
    for (const auto& s : stored) {
        EXPECT_EQ(record(s.record).Res1, s.res1) << s.record;
        EXPECT_EQ(record(s.record).LoopNumber, s.times) << s.record;
        EXPECT_EQ(record(s.record).KeyNumber, s.delay) << s.record;
    }
    EXPECT_TRUE(profile() == before);
    // An edit of the user's writes the record.
    p().m_pFireKeyWindow->m_pEditDelay->setText(QStringLiteral("33"));
    EXPECT_EQ(record(1).KeyNumber, 33);
}

TEST_F(ButtonPanelMenuTest, FireKeyRes1ByType) {
    fillProfile();
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(3, 0);
    choose(kEntryFireKey);
    const struct {
        quint8 type, scan;
        int res1;
    } cases[] = {{0, 0, 129}, {1, 0, 130}, {2, 0, 132}, {3, 30, 0x04}, {3, 229, 0x58}, {3, 200, 0}};
    for (const auto& c : cases) {
        p().OnFireBtnValue(c.scan, c.type, 5, 6);
        EXPECT_EQ(record(3).Res1, c.res1) << int(c.type) << " " << int(c.scan);
        EXPECT_EQ(record(3).LoopNumber, 5);
        EXPECT_EQ(record(3).KeyNumber, 6);
    }
}

TEST_F(ButtonPanelMenuTest, ShiftAltAStoresThePressesThenTheReleasesInReverse) {
    fillProfile();
    for (int k = 0; k < kKeyInfoCount; ++k)
        record(4).KeyInfo[size_t(k)] = KeyInfo{9, 9, 9};
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(4, 0);
    choose(kEntryComboKey);
    EXPECT_EQ(record(4).Fun, 7);
    ASSERT_FALSE(p().m_pComboKeyWindow->isHidden());
    for (bool rightShift : {false, true}) {
        SCOPED_TRACE(rightShift);
        p().m_pComboKeyWindow->m_pBtnEdit->click();
        const quint32 shift = rightShift ? 0x36 : 0x2A;
        testkeys::press(shift);
        testkeys::press(0x38);
        testkeys::press(0x1E);
        testkeys::release(0x1E);
        testkeys::release(0x38);
        testkeys::release(shift);
        p().m_pComboKeyWindow->m_pBtnStop->click();
        const KeyInfo expected[] = {{0xE1, 5, 0x80}, {0xE2, 5, 0x80}, {0x04, 5, 0x80},
                                    {0x04, 5, 0x00}, {0xE2, 5, 0x00}, {0xE1, 5, 0x00}};
        for (int k = 0; k < kKeyInfoCount; ++k) {
            const KeyInfo want = k < 6 ? expected[k] : KeyInfo{};
            EXPECT_EQ(record(4).KeyInfo[size_t(k)], want) << k;
        }
    }
    EXPECT_EQ(captionOf(4), QStringLiteral("COMBO KEY"));
}

TEST_F(ButtonPanelMenuTest, SingleKeyStoresTheCapturedKeyCode) {
    fillProfile();
    record(5).Fun = 6;
    record(5).Res1 = 59;
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(5, 0);
    EXPECT_FALSE(p().m_pSingleKeyWindow->isHidden());
    EXPECT_EQ(caption(p().m_pSingleKeyWindow->m_pBtnKey), QStringLiteral("F1"));
    debugLines().clear();
    testkeys::tap(0x1C, true);  // keypad Enter
    p().m_pSingleKeyWindow->m_pBtnStop->click();
    EXPECT_EQ(record(5).Res1, 229);
    EXPECT_TRUE(debugLines().contains(QStringLiteral("229")));
    // Another function hides the window and removes its hook.
    choose(kEntryBack);
    EXPECT_TRUE(p().m_pSingleKeyWindow->isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    EXPECT_EQ(record(5).Res1, 229);
}

TEST_F(ButtonPanelMenuTest, SniperValuesReachTheSelectedButtonOfTheCurrentGroup) {
    fillProfile();
    const SniperSteps steps = *sniperStepsOfSensor(3360);  // KADRIX's sensor
    record(24).Fun = 55;
    record(24).Res1 = quint8(steps.maximum + 1);
    build(QStringLiteral("KADRIX"));
    // Selected while out of range: the sensor's default at once.
    p().showFrontView(false, 4, 1);
    EXPECT_FALSE(p().m_pSniperWindow->isHidden());
    EXPECT_EQ(record(24).Res1, steps.defaultStep);

    p().m_btnCaption[24]->m_strCaption = QStringLiteral("-");
    p().m_pSniperWindow->SetValue(quint8(steps.minimum));
    EXPECT_EQ(record(24).Res1, steps.minimum);
    EXPECT_EQ(captionOf(24), QStringLiteral("SNIPER"));
    EXPECT_EQ(captionOf(4), QStringLiteral("Back"));
    EXPECT_EQ(record(4).Res1, 0);
}

}  // namespace
