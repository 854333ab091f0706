// The fire-key window: loading a button's settings, type clicks, the Times and Delay edits, key
// capture only for the keyboard type, and every change reported at once.
#include "mouse/device/mouse_settings.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/widgets/configured_font.h"
#include "tests/mouse/editors/key_window_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace {

struct Value {
    int key, type, times, delay;
    bool operator==(const Value&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Value& v) {
    return out << "{" << v.key << ", " << v.type << ", " << v.times << ", " << v.delay << "}";
}

class FireKeyWindowTest : public KeyWindowTest {
protected:
    void SetUp() override {
        KeyWindowTest::SetUp();
        window_ = std::make_unique<VelFireKeyWindow>(nullptr);
        QObject::connect(window_.get(), &VelFireKeyWindow::SetFireKeyValue,
                         [this](quint8 key, quint8 type, quint8 times, quint8 delay) {
                             values_.push_back({key, type, times, delay});
                         });
    }
    void TearDown() override {
        window_.reset();
        KeyWindowTest::TearDown();
    }
    VelFireKeyWindow& w() { return *window_; }
    void load(int res1, int loops = 0, int delay = 0) {
        ButtonInfo button;
        button.Fun = 12;
        button.Res1 = std::uint8_t(res1);
        button.LoopNumber = loops;
        button.KeyNumber = delay;
        w().SetFireKey(button);
    }
    int checkedType() const {
        int checked = -1;
        for (int i = 0; i < kFireKeyTypeCount; ++i) {
            if (window_->m_pChkType[i]->isChecked()) {
                EXPECT_EQ(checked, -1) << "two boxes checked";
                checked = i;
            }
        }
        return checked;
    }

    std::unique_ptr<VelFireKeyWindow> window_;
    std::vector<Value> values_;
};

TEST_F(FireKeyWindowTest, StartsWithoutACheckedBox) {
    EXPECT_EQ(s_pFireKeyWindow, &w());
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_EQ(checkedType(), -1);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    EXPECT_TRUE(w().m_pBtnEdit->isHidden());
    EXPECT_EQ(text(w().m_pLblTitle), QStringLiteral("FireKey Setting"));
    EXPECT_EQ(w().m_pChkType[kFireKeyboardKey]->text(), QStringLiteral("Keyboard Key"));
    EXPECT_EQ(text(w().m_pLblTimes), QStringLiteral("Times:"));
    EXPECT_EQ(w().m_pLblDelay->m_iAlignment, int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(w().m_pEditTimes->maxLength(), 3);
    EXPECT_TRUE(values_.empty());
}

TEST_F(FireKeyWindowTest, StoredRes1GivesTheTypeAndZerosBecomeTheDefaults) {
    struct Case {
        int res1;
        int type;
    };
    for (const Case c : {Case{0, 0}, Case{129, 0}, Case{130, 1}, Case{132, 2}}) {
        SCOPED_TRACE(c.res1);
        w().m_pEditTimes->clear();
        w().m_pEditDelay->clear();
        values_.clear();
        load(c.res1);
        EXPECT_EQ(checkedType(), c.type);
        EXPECT_EQ(w().m_iType, c.type);
        EXPECT_EQ(w().m_pEditTimes->text(), QStringLiteral("3"));
        EXPECT_EQ(w().m_pEditDelay->text(), QStringLiteral("10"));
        EXPECT_TRUE(w().m_pBtnStop->isHidden());
        EXPECT_FALSE(w().m_pBtnEdit->isHidden());
        EXPECT_EQ(w().m_bCapturing, 0);
        // The delay is set first: both changes are written back.
        EXPECT_EQ(values_, (std::vector<Value>{{0, c.type, 0, 10}, {0, c.type, 3, 10}}));
    }
    // Stored numbers show as they are; texts that stay emit nothing.
    values_.clear();
    load(130, 3, 25);
    EXPECT_EQ(w().m_pEditDelay->text(), QStringLiteral("25"));
    EXPECT_EQ(values_, (std::vector<Value>{{0, 1, 3, 25}}));
}

TEST_F(FireKeyWindowTest, AStoredKeyboardUsageShowsTheKey) {
    load(4, 5, 20);  // usage of A
    EXPECT_EQ(checkedType(), kFireKeyboardKey);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    EXPECT_TRUE(w().m_pBtnEdit->isHidden());
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("A"));
    EXPECT_EQ(w().m_iKeyCode, 30);
    EXPECT_EQ(w().m_bCapturing, 1);
    EXPECT_EQ(values_.back(), (Value{30, 3, 5, 20}));

    load(3);  // a usage without a key code
    EXPECT_EQ(w().m_iKeyCode, 0);
    EXPECT_EQ(caption(w().m_pBtnKey), QString());
}

TEST_F(FireKeyWindowTest, KeyboardKeyToMiddleClearsTheKey) {
    load(4);
    values_.clear();
    w().m_pChkType[kFireMiddle]->click();
    EXPECT_EQ(checkedType(), kFireMiddle);
    EXPECT_EQ(values_, (std::vector<Value>{{0, 2, 3, 10}}));
    EXPECT_EQ(caption(w().m_pBtnKey), QString());
    EXPECT_TRUE(w().m_pBtnStop->isHidden());

    // Clicking the checked box again keeps it checked and reports again.
    w().m_pChkType[kFireMiddle]->click();
    EXPECT_EQ(checkedType(), kFireMiddle);
    EXPECT_EQ(values_.size(), 2u);
}

TEST_F(FireKeyWindowTest, EveryEditOfTimesOrDelayIsReported) {
    load(0);
    values_.clear();
    w().m_pEditTimes->clear();
    EXPECT_EQ(values_, (std::vector<Value>{{0, 0, 0, 10}}));
    QTest::keyClicks(w().m_pEditTimes, QStringLiteral("25"));
    EXPECT_EQ(values_, (std::vector<Value>{{0, 0, 0, 10}, {0, 0, 2, 10}, {0, 0, 25, 10}}));
    values_.clear();
    w().m_pEditDelay->setText(QStringLiteral("200"));
    EXPECT_EQ(values_, (std::vector<Value>{{0, 0, 25, 200}}));
    // Three digits at most.
    QTest::keyClicks(w().m_pEditDelay, QStringLiteral("9"));
    EXPECT_EQ(w().m_pEditDelay->text(), QStringLiteral("200"));
}

TEST_F(FireKeyWindowTest, KeysChangeNothingForTheMouseButtonTypesEvenAfterEdit) {
    load(130);
    w().m_pBtnEdit->click();
    EXPECT_EQ(w().m_bCapturing, 1);
    testkeys::tap(0x1E);
    EXPECT_EQ(caption(w().m_pBtnKey), QString());
    EXPECT_EQ(w().m_iKeyCode, 0);
    values_.clear();
    w().m_pBtnStop->click();
    EXPECT_EQ(values_, (std::vector<Value>{{0, 1, 3, 10}}));
}

TEST_F(FireKeyWindowTest, TheKeyboardTypeCapturesUntilStop) {
    load(0);
    w().m_pChkType[kFireKeyboardKey]->click();
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    values_.clear();
    testkeys::press(0x30);  // B: shown, not reported
    testkeys::press(0x30);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("B"));
    EXPECT_TRUE(values_.empty());
    w().m_pBtnStop->click();
    EXPECT_EQ(values_, (std::vector<Value>{{48, 3, 3, 10}}));
    EXPECT_FALSE(w().m_pBtnEdit->isHidden());

    testkeys::tap(0x2E);  // idle
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("B"));
    w().m_pBtnEdit->click();
    testkeys::inject(0, 0x1C, 0x01);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("Num Enter"));
    EXPECT_EQ(values_.size(), 1u);
}

TEST_F(FireKeyWindowTest, ShowEditorAndTheHook) {
    w().ShowEditor(false);
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    w().ShowEditor(true);
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_FALSE(w().m_pBtnStop->isHidden());
    load(4);
    testkeys::tap(0x10);
    EXPECT_EQ(caption(w().m_pBtnKey), QStringLiteral("Q"));
}

TEST_F(FireKeyWindowTest, PlacesAndFontsAtTheScale) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    root.setValue(QStringLiteral("FONT_LIST/FONT_0"), QStringLiteral("DejaVu Sans"));
    root.setValue(QStringLiteral("FONT_LIST/FONT_SIZE_0"), 13);
    root.sync();
    w().SetScale(1.5);
    EXPECT_EQ(w().m_pChkType[kFireKeyboardKey]->geometry(), QRect(30, 75, 192, 30));
    EXPECT_EQ(w().m_pEditDelay->geometry(), QRect(547, 75, 60, 30));
    EXPECT_EQ(w().m_pBtnStop->geometry(), QRect(240, 112, 114, 37));
    EXPECT_EQ(w().m_pLblTimes->geometry(), QRect(390, 37, 150, 30));
    EXPECT_EQ(w().m_pChkType[kFireLeft]->font().pixelSize(), 19);
    EXPECT_EQ(w().m_pEditTimes->font().pixelSize(), 19);
    EXPECT_EQ(w().m_pEditTimes->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(ScaleFactor(), 1.0);

    ASSERT_TRUE(installLanguage("sc"));
    w().Retranslate();
    EXPECT_NE(w().m_pChkType[kFireMiddle]->text(), QStringLiteral("Middle"));
    EXPECT_NE(text(w().m_pLblDelay), QStringLiteral("Delay:"));
    EXPECT_EQ(w().m_pEditDelay->geometry(), QRect(547, 75, 60, 30));  // placed at 1.5 again
}

}  // namespace
