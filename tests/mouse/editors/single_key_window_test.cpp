// The single-key window: capture through its hook, the repeat rule, STOP and EDIT, the stored
// key, showing and hiding with the hook, its places and texts.
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/widgets/ui_scale.h"
#include "tests/mouse/editors/key_window_fixture.h"

#include <QSignalSpy>

namespace {

class SingleKeyWindowTest : public KeyWindowTest {
protected:
    void SetUp() override {
        KeyWindowTest::SetUp();
        window_ = std::make_unique<VelSingleKeyWindow>(nullptr);
        spy_ = std::make_unique<QSignalSpy>(window_.get(), &VelSingleKeyWindow::SetSingleKeyValue);
    }
    void TearDown() override {
        spy_.reset();
        window_.reset();
        KeyWindowTest::TearDown();
    }
    VelSingleKeyWindow& w() { return *window_; }
    // The codes emitted so far.
    std::vector<int> emitted() const {
        std::vector<int> codes;
        for (const QList<QVariant>& args : *spy_)
            codes.push_back(args.at(0).toInt());
        return codes;
    }

    std::unique_ptr<VelSingleKeyWindow> window_;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(SingleKeyWindowTest, StartsCapturingWithItsHookAndStopShown) {
    EXPECT_EQ(s_pSingleKeyWindow, &w());
    EXPECT_NE(w().m_capture.hook(), nullptr);
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_EQ(w().m_bCapturing, 1);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    EXPECT_TRUE(w().m_pBtnEdit->isHidden());
    EXPECT_EQ(caption(w().m_pBtnStop), QStringLiteral("STOP"));
    EXPECT_EQ(caption(w().m_pBtnEdit), QStringLiteral("EDIT"));
    EXPECT_EQ(text(w().m_pLblTitle), QStringLiteral("Single Key"));
}

TEST_F(SingleKeyWindowTest, StopEmitsTheStoredKeyOrZero) {
    w().m_pBtnStop->click();
    EXPECT_EQ(emitted(), std::vector<int>{0});
    EXPECT_TRUE(w().m_pBtnStop->isHidden());
    EXPECT_FALSE(w().m_pBtnEdit->isHidden());
    EXPECT_EQ(w().m_bCapturing, 0);

    w().m_pBtnEdit->click();
    EXPECT_EQ(w().m_bCapturing, 1);
    w().SetKeyCode(59);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("F1"));
    EXPECT_EQ(spy_->count(), 1);  // SetKeyCode emits nothing
    w().m_pBtnStop->click();
    EXPECT_EQ(emitted(), (std::vector<int>{0, 59}));

    w().m_pBtnKey->click();  // does nothing
    EXPECT_EQ(spy_->count(), 2);
    EXPECT_TRUE(w().m_pBtnStop->isHidden());
}

TEST_F(SingleKeyWindowTest, CapturedKeysShowTheirNamesAndStopEmitsTheLast) {
    testkeys::tap(0x1C, true);  // keypad Enter
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("Num Enter"));
    EXPECT_EQ(w().m_iKeyCode, 229);
    testkeys::tap(0x1C);  // main Enter
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("Enter"));
    // A down, B down, A up, B up: the key released last.
    testkeys::press(0x1E);
    testkeys::press(0x30);
    testkeys::release(0x1E);
    testkeys::release(0x30);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("B"));
    w().m_pBtnStop->click();
    EXPECT_EQ(emitted(), std::vector<int>{48});
}

TEST_F(SingleKeyWindowTest, AHeldKeyChangesTheNameOnce) {
    testkeys::press(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));
    w().SetKeyCode(44);     // shows Z without touching the last event
    testkeys::press(0x1E);  // repeats of the held A
    testkeys::press(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("Z"));
    EXPECT_EQ(w().m_iKeyCode, 44);
    testkeys::release(0x1E);  // a new event: the same key
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));
}

TEST_F(SingleKeyWindowTest, TheHookWritesOneDebugLinePerEventOnlyWhileCapturing) {
    debugLines().clear();
    testkeys::inject(0xA3, 0x1D, 0x01);
    ASSERT_EQ(debugLines().size(), 1);
    EXPECT_EQ(debugLines().at(0), QStringLiteral("l->vkCode a3 l->scanCode 1d 1"));
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RCtr"));

    w().m_pBtnStop->click();
    debugLines().clear();
    testkeys::tap(0x1E);  // idle: ignored, without a line
    EXPECT_TRUE(debugLines().isEmpty());
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("RCtr"));
    EXPECT_EQ(emitted(), std::vector<int>{238});
}

TEST_F(SingleKeyWindowTest, TheHookWritesTheConvertedCodeIntoTheRecord) {
    LowLevelKeyRecord record;
    record.scanCode = 0x49;
    SingleKeyHookProc(&record);
    EXPECT_EQ(record.scanCode, 228u);
    w().m_pBtnStop->click();
    record.scanCode = 0x49;
    SingleKeyHookProc(&record);
    EXPECT_EQ(record.scanCode, 0x49u);
}

TEST_F(SingleKeyWindowTest, HidingRemovesTheHookAndShowingCapturesAgain) {
    w().m_pBtnStop->click();
    w().ShowEditor(false);
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(w().m_capture.hook(), nullptr);
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    EXPECT_EQ(w().m_bCapturing, 0);  // kept

    w().m_pBtnEdit->click();  // capturing, but no hook: no key arrives
    testkeys::tap(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QString());

    w().ShowEditor(true);
    EXPECT_FALSE(w().isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    EXPECT_TRUE(w().m_pBtnEdit->isHidden());
    EXPECT_EQ(w().m_bCapturing, 1);
    testkeys::tap(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));
    w().ShowEditor(true);  // a second show keeps the one hook
    EXPECT_EQ(installedKeyboardHookCount(), 1);
}

TEST_F(SingleKeyWindowTest, ADestroyedWindowIsNoLongerReachable) {
    // A second window takes the pointer over; destroying it must not leave the pointer behind
    // while the first window's hook still runs.
    auto second = std::make_unique<VelSingleKeyWindow>(nullptr);
    EXPECT_EQ(s_pSingleKeyWindow, second.get());
    second.reset();
    EXPECT_EQ(s_pSingleKeyWindow, nullptr);
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    testkeys::tap(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QString());

    window_.reset();
    EXPECT_EQ(installedKeyboardHookCount(), 0);
}

TEST_F(SingleKeyWindowTest, PlacesAtTheScaleWithoutChangingTheProgramFactor) {
    SetScaleFactor(1.25);
    w().SetScale(1.5);
    EXPECT_EQ(w().m_pLblTitle->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(w().m_pBtnKey->geometry(), QRect(30, 60, 180, 30));
    EXPECT_EQ(w().m_pBtnStop->geometry(), QRect(424, 111, 114, 45));
    EXPECT_EQ(w().m_pBtnEdit->geometry(), QRect(424, 111, 114, 45));
    EXPECT_EQ(ScaleFactor(), 1.25);

    // Built at the program's factor, and kept through a retranslation.
    VelSingleKeyWindow scaled(nullptr);
    EXPECT_EQ(scaled.m_dScale, 1.25);
    EXPECT_EQ(scaled.m_pBtnKey->geometry(), QRect(25, 50, 150, 25));
    scaled.SetScale(1.75);
    scaled.Retranslate();
    EXPECT_EQ(scaled.m_pBtnStop->geometry(), QRect(495, 129, 133, 52));
}

TEST_F(SingleKeyWindowTest, RetranslatesItsTexts) {
    ASSERT_TRUE(installLanguage("sc"));
    w().Retranslate();
    EXPECT_EQ(text(w().m_pLblTitle), QObject::tr("Single Key"));
    EXPECT_NE(text(w().m_pLblTitle), QStringLiteral("Single Key"));
    EXPECT_NE(caption(w().m_pBtnStop), QStringLiteral("STOP"));
    EXPECT_NE(caption(w().m_pBtnEdit), QStringLiteral("EDIT"));
}

}  // namespace
