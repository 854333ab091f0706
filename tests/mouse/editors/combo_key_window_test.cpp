// The combo-key window: held modifiers and the ordinary key from hook records, the text joined
// by " + ", STOP refused before a key, stray releases, and a stored combination.
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/vel_combo_key_window.h"
#include "tests/mouse/editors/key_window_fixture.h"

#include <array>

namespace {

using Slots = std::array<int, kComboSlotCount>;

struct Emission {
    Slots combo;
    std::array<std::array<int, 2>, kComboSlotCount> codes;
};

class ComboKeyWindowTest : public KeyWindowTest {
protected:
    void SetUp() override {
        KeyWindowTest::SetUp();
        window_ = std::make_unique<VelComboKeyWindow>(nullptr);
        QObject::connect(window_.get(), &VelComboKeyWindow::SetComboKeyValue,
                         [this](quint8* combo, HotKeyPair* codes) {
                             Emission e;
                             for (int i = 0; i < kComboSlotCount; ++i) {
                                 e.combo[i] = combo[i];
                                 e.codes[i] = {codes[i][0], codes[i][1]};
                             }
                             emissions_.push_back(e);
                         });
    }
    void TearDown() override {
        window_.reset();
        KeyWindowTest::TearDown();
    }
    VelComboKeyWindow& w() { return *window_; }
    Slots shown() const {
        Slots s;
        for (int i = 0; i < kComboSlotCount; ++i)
            s[i] = window_->iComboKey[i];
        return s;
    }
    Slots held() const {
        Slots s;
        for (int i = 0; i < kComboSlotCount; ++i)
            s[i] = window_->m_iHeldKey[i];
        return s;
    }

    std::unique_ptr<VelComboKeyWindow> window_;
    std::vector<Emission> emissions_;
};

TEST_F(ComboKeyWindowTest, StartsCapturingWithTheLeftAndRightCodes) {
    EXPECT_EQ(s_pComboKeyWindow, &w());
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_EQ(w().m_iKeyCount, -1);
    EXPECT_EQ(text(w().m_pLblTitle), QStringLiteral("Combo Key"));
    const int expected[kComboSlotCount][2] = {{42, 54}, {29, 238}, {91, 92}, {56, 239}, {0, 0}};
    for (int i = 0; i < kComboSlotCount; ++i) {
        EXPECT_EQ(w().iHotKeyCode[i][0], expected[i][0]) << i;
        EXPECT_EQ(w().iHotKeyCode[i][1], expected[i][1]) << i;
    }
    EXPECT_EQ(shown(), (Slots{0, 0, 0, 0, 0}));
}

TEST_F(ComboKeyWindowTest, CtrlAndAShowJoinedAndStopEmitsThem) {
    testkeys::press(0x1D);
    testkeys::press(0x1E);
    testkeys::release(0x1E);
    testkeys::release(0x1D);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("LCtr + A"));
    EXPECT_EQ(shown(), (Slots{0, 1, 0, 0, 1}));
    EXPECT_EQ(held(), (Slots{0, 0, 0, 0, 0}));
    EXPECT_EQ(w().iHotKeyCode[kComboOrdinary][0], 30);

    w().m_pBtnStop->click();
    ASSERT_EQ(emissions_.size(), 1u);
    EXPECT_EQ(emissions_[0].combo, (Slots{0, 1, 0, 0, 1}));
    EXPECT_EQ(emissions_[0].codes[kComboCtrl], (std::array<int, 2>{29, 238}));
    EXPECT_EQ(emissions_[0].codes[kComboOrdinary], (std::array<int, 2>{30, 0}));
    EXPECT_TRUE(w().m_pBtnStop->isHidden());
    EXPECT_FALSE(w().m_pBtnEdit->isHidden());

    testkeys::tap(0x30);  // idle: ignored
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("LCtr + A"));
}

TEST_F(ComboKeyWindowTest, RightAltThenF1) {
    testkeys::inject(kVkRightMenu, 0x38, 0x21);
    testkeys::inject(0x70, 0x3B, 0x20);
    EXPECT_EQ(shown(), (Slots{0, 0, 0, 2, 1}));
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RAlt + F1"));
    EXPECT_EQ(w().iHotKeyCode[kComboOrdinary][0], 59);
}

TEST_F(ComboKeyWindowTest, AllFourModifiersInTheirOrder) {
    testkeys::press(0x5C, true);  // right Win
    testkeys::press(0x38);        // left Alt
    testkeys::press(0x36);        // right Shift
    testkeys::press(0x1D, true);  // right Ctrl
    testkeys::press(0x2C);        // Z
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RShift + RCtr + RWindows + LAlt + Z"));
    EXPECT_EQ(shown(), (Slots{2, 2, 2, 1, 1}));
}

TEST_F(ComboKeyWindowTest, LeftThenRightShiftAndReleasingTheLeft) {
    testkeys::press(0x2A);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("LShift"));
    testkeys::press(0x36);
    EXPECT_EQ(shown()[kComboShift], 2);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RShift"));
    testkeys::release(0x2A);
    EXPECT_EQ(held()[kComboShift], 1);
    EXPECT_EQ(shown()[kComboShift], 2);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RShift"));
}

TEST_F(ComboKeyWindowTest, AStrayModifierReleaseLeavesNoPhantomModifier) {
    // Released without a press in this capture (held before EDIT, or one side twice).
    testkeys::release(0x1D);
    testkeys::release(0x38, true);
    testkeys::press(0x2A);
    testkeys::release(0x36);
    EXPECT_EQ(held(), (Slots{0, 0, 0, 0, 0}));
    testkeys::press(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));
    EXPECT_EQ(shown(), (Slots{0, 0, 0, 0, 1}));
}

TEST_F(ComboKeyWindowTest, StopRightAfterEditWaitsForAKey) {
    testkeys::tap(0x1E);
    w().m_pBtnStop->click();
    ASSERT_EQ(emissions_.size(), 1u);
    w().m_pBtnEdit->click();
    EXPECT_EQ(w().m_iKeyCount, -1);
    w().m_pBtnStop->click();
    EXPECT_EQ(emissions_.size(), 1u);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));

    // The first key starts afresh from nothing held.
    testkeys::press(0x30);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("B"));
    w().m_pBtnStop->click();
    ASSERT_EQ(emissions_.size(), 2u);
    EXPECT_EQ(emissions_[1].combo, (Slots{0, 0, 0, 0, 1}));
    EXPECT_EQ(emissions_[1].codes[kComboOrdinary][0], 48);
}

TEST_F(ComboKeyWindowTest, ShowEditorCapturesAfreshAndHidingRemovesTheHook) {
    testkeys::tap(0x1E);
    w().ShowEditor(false);
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    w().ShowEditor(true);
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_EQ(w().m_iKeyCount, -1);
    EXPECT_EQ(w().m_bCapturing, 1);
    w().m_pBtnStop->click();
    EXPECT_TRUE(emissions_.empty());
}

TEST_F(ComboKeyWindowTest, AStoredCombinationLoads) {
    // Left Ctrl down, A down, A up, Ctrl up as the button panel stores them (usage first).
    ButtonInfo button;
    const int usages[] = {224, 4, 4, 224};
    for (int i = 0; i < 4; ++i)
        button.KeyInfo[i] = ::KeyInfo{std::uint8_t(usages[i]), 5, std::uint8_t(i < 2 ? 0x80 : 0)};
    testkeys::tap(0x30);
    w().SetComboKey(button.KeyInfo.data());
    EXPECT_EQ(shown(), (Slots{0, 1, 0, 0, 1}));
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("LCtr + A"));
    EXPECT_EQ(w().iHotKeyCode[kComboOrdinary][0], 30);
    EXPECT_EQ(w().m_iKeyCount, 0);  // unchanged by the load
    EXPECT_TRUE(emissions_.empty());

    // Right Shift and right Alt with F5; entries past the tenth are not read.
    ButtonInfo other;
    const int more[] = {229, 230, 62, 62, 230, 229};
    for (int i = 0; i < 6; ++i)
        other.KeyInfo[i] = ::KeyInfo{std::uint8_t(more[i]), 5, 0};
    other.KeyInfo[10] = ::KeyInfo{224, 5, 0};
    w().SetComboKey(other.KeyInfo.data());
    EXPECT_EQ(shown(), (Slots{2, 0, 0, 2, 1}));
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RShift + RAlt + F5"));
}

TEST_F(ComboKeyWindowTest, PlacesAndTexts) {
    w().SetScale(1.5);
    EXPECT_EQ(w().m_pBtnKey->geometry(), QRect(30, 60, 390, 30));
    EXPECT_EQ(w().m_pBtnEdit->geometry(), QRect(424, 111, 114, 45));
    ASSERT_TRUE(installLanguage("tc"));
    w().SetScale(1.0);
    w().m_pBtnKey->setGeometry(1, 2, 3, 4);
    w().Retranslate();
    EXPECT_EQ(w().m_pBtnKey->geometry(), QRect(1, 2, 3, 4));  // not placed again
    EXPECT_NE(text(w().m_pLblTitle), QStringLiteral("Combo Key"));
    EXPECT_NE(caption(w().m_pBtnStop), QStringLiteral("STOP"));
}

}  // namespace
