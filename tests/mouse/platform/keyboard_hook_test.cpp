// Key capture: Qt key events of the program's windows become low-level key records (X key codes
// and, offscreen, Qt keys), one per native event, passed to the installed hooks in order, and the
// event still reaches the focused widget.
#include "mouse/platform/keyboard_hook.h"

#include "mouse/platform/key_event_record.h"
#include "tests/support/mouse/injected_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Expected {
    std::uint32_t vk, scan, flags;
};

// A widget that counts the key presses that travel up to it.
class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        event->ignore();
    }
};

// A shown top-level window with a focused line edit two widgets down.
class KeyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = std::make_unique<CountingWidget>();
        auto* middle = new CountingWidget(top_.get());
        edit_ = new QLineEdit(middle);
        auto* layout = new QVBoxLayout(middle);
        layout->addWidget(edit_);
        (new QVBoxLayout(top_.get()))->addWidget(middle);
        middle_ = middle;
        top_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
        top_->activateWindow();
        edit_->setFocus();
        QApplication::processEvents();
    }
    QWindow* window() { return top_->windowHandle(); }

    // A key event with an X key code (evdev + 8; 0 for none, as offscreen), sent to the window as
    // the platform does.
    void sendX(QEvent::Type type, quint32 xCode, int qtKey = 0, Qt::KeyboardModifiers mods = {}) {
        QKeyEvent event(type, qtKey, mods, xCode, 0, 0);
        QCoreApplication::sendEvent(window(), &event);
    }

    std::unique_ptr<CountingWidget> top_;
    CountingWidget* middle_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

TEST_F(KeyCaptureTest, XKeyCodesGiveSet1RecordsWithExtendedAndUpFlags) {
    struct Case {
        quint32 xCode;
        int qtKey;
        Expected press;
    };
    const Case cases[] = {
        {104, Qt::Key_Enter, {0x0D, 0x1C, 0x01}},    // keypad Enter
        {36, Qt::Key_Return, {0x0D, 0x1C, 0x00}},    // main Enter
        {105, Qt::Key_Control, {0xA3, 0x1D, 0x01}},  // right Ctrl
        {37, Qt::Key_Control, {0xA2, 0x1D, 0x00}},   // left Ctrl
        {79, Qt::Key_7, {0x67, 0x47, 0x00}},         // keypad 7
        {110, Qt::Key_Home, {0x24, 0x47, 0x01}},     // Home
        {127, Qt::Key_Pause, {0x13, 0x45, 0x00}},    // Pause
        {77, Qt::Key_NumLock, {0x90, 0x45, 0x01}},   // Num Lock
        {106, Qt::Key_Slash, {0x6F, 0x35, 0x01}},    // keypad /
        {61, Qt::Key_Slash, {0xBF, 0x35, 0x00}},     // main /
        {107, Qt::Key_Print, {0x2C, 0x37, 0x01}},    // Print Screen
        {63, Qt::Key_Asterisk, {0x6A, 0x37, 0x00}},  // keypad *
        {133, Qt::Key_Meta, {0x5B, 0x5B, 0x01}},     // left Win
        {134, Qt::Key_Meta, {0x5C, 0x5C, 0x01}},     // right Win
        {38, Qt::Key_A, {'A', 0x1E, 0x00}},         {95, Qt::Key_F11, {0x7A, 0x57, 0x00}},
        {202, Qt::Key_F24, {0x87, 0x76, 0x00}},
    };
    testkeys::RecordedKeys keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xCode);
        keys.clear();
        sendX(QEvent::KeyPress, c.xCode, c.qtKey);
        sendX(QEvent::KeyRelease, c.xCode, c.qtKey);
        ASSERT_EQ(keys.records().size(), 2u);
        EXPECT_EQ(keys.records()[0].vkCode, c.press.vk);
        EXPECT_EQ(keys.records()[0].scanCode, c.press.scan);
        EXPECT_EQ(keys.records()[0].flags, c.press.flags);
        EXPECT_EQ(keys.records()[1].scanCode, c.press.scan);
        EXPECT_EQ(keys.records()[1].flags, c.press.flags | kKeyFlagUp);
        EXPECT_NE(keys.records()[0].time, 0u);
    }
}

TEST_F(KeyCaptureTest, KeysWithoutASet1CodeGiveNoRecord) {
    testkeys::RecordedKeys keys;
    sendX(QEvent::KeyPress, 121 + 8, Qt::Key_VolumeMute);  // evdev KEY_MUTE
    sendX(QEvent::KeyPress, 0, Qt::Key_VolumeUp);
    EXPECT_TRUE(keys.records().empty());
}

TEST_F(KeyCaptureTest, AltKeysCarryTheAltDownFlagWhileHeld) {
    testkeys::RecordedKeys keys;
    sendX(QEvent::KeyPress, 108, Qt::Key_Alt);                     // right Alt down
    sendX(QEvent::KeyPress, 38, Qt::Key_A, Qt::AltModifier);       // A down
    sendX(QEvent::KeyRelease, 38, Qt::Key_A, Qt::AltModifier);     // A up
    sendX(QEvent::KeyRelease, 108, Qt::Key_Alt, Qt::AltModifier);  // right Alt up
    sendX(QEvent::KeyPress, 64, Qt::Key_Alt);                      // left Alt down
    sendX(QEvent::KeyRelease, 64, Qt::Key_Alt, Qt::AltModifier);   // left Alt up
    sendX(QEvent::KeyPress, 38, Qt::Key_A);                        // A down, no Alt
    const std::vector<Expected> expected = {
        {kVkRightMenu, 0x38, 0x21}, {'A', 0x1E, 0x20},         {'A', 0x1E, 0xA0},
        {kVkRightMenu, 0x38, 0x81}, {kVkLeftMenu, 0x38, 0x20}, {kVkLeftMenu, 0x38, 0x80},
        {'A', 0x1E, 0x00},
    };
    ASSERT_EQ(keys.records().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys.records()[i].vkCode, expected[i].vk);
        EXPECT_EQ(keys.records()[i].scanCode, expected[i].scan);
        EXPECT_EQ(keys.records()[i].flags, expected[i].flags);
    }
}

TEST_F(KeyCaptureTest, AnAltReleasedElsewhereNoLongerCounts) {
    testkeys::RecordedKeys keys;
    sendX(QEvent::KeyPress, 64, Qt::Key_Alt);
    // The release went to another program; the next key carries no Alt modifier.
    sendX(QEvent::KeyPress, 81, Qt::Key_9, Qt::KeypadModifier);
    ASSERT_EQ(keys.records().size(), 2u);
    EXPECT_EQ(keys.records()[1].flags, 0u);
}

TEST_F(KeyCaptureTest, WithoutNativeCodesTheQtKeyAndKeypadModifierDecide) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        Expected press;
    };
    const Case cases[] = {
        {Qt::Key_A, {}, {'A', 0x1E, 0x00}},
        {Qt::Key_M, {}, {'M', 0x32, 0x00}},
        {Qt::Key_1, {}, {'1', 0x02, 0x00}},
        {Qt::Key_0, {}, {'0', 0x0B, 0x00}},
        {Qt::Key_F1, {}, {0x70, 0x3B, 0x00}},
        {Qt::Key_F12, {}, {0x7B, 0x58, 0x00}},
        {Qt::Key_Return, {}, {0x0D, 0x1C, 0x00}},
        {Qt::Key_Enter, Qt::KeypadModifier, {0x0D, 0x1C, 0x01}},
        {Qt::Key_Home, {}, {0x24, 0x47, 0x01}},
        {Qt::Key_Home, Qt::KeypadModifier, {0x67, 0x47, 0x00}},
        {Qt::Key_9, Qt::KeypadModifier, {0x69, 0x49, 0x00}},
        {Qt::Key_Slash, Qt::KeypadModifier, {0x6F, 0x35, 0x01}},
        {Qt::Key_Asterisk, Qt::KeypadModifier, {0x6A, 0x37, 0x00}},
        {Qt::Key_Delete, {}, {0x2E, 0x53, 0x01}},
        {Qt::Key_Print, {}, {0x2C, 0x37, 0x01}},
        {Qt::Key_NumLock, {}, {0x90, 0x45, 0x01}},
        {Qt::Key_Pause, {}, {0x13, 0x45, 0x00}},
        {Qt::Key_Exclam, {}, {'1', 0x02, 0x00}},
        {Qt::Key_Escape, {}, {0x1B, 0x01, 0x00}},
    };
    testkeys::RecordedKeys keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        keys.clear();
        sendX(QEvent::KeyPress, 0, c.key, c.mods);
        sendX(QEvent::KeyRelease, 0, c.key, c.mods);
        ASSERT_EQ(keys.records().size(), 2u);
        EXPECT_EQ(keys.records()[0].vkCode, c.press.vk);
        EXPECT_EQ(keys.records()[0].scanCode, c.press.scan);
        EXPECT_EQ(keys.records()[0].flags, c.press.flags);
        EXPECT_EQ(keys.records()[1].flags, c.press.flags | kKeyFlagUp);
    }
    // Modifiers alone: left Shift, Ctrl, Alt; AltGr is the right Alt.
    const Expected modifiers[] = {{kVkLeftShift, 0x2A, 0x00},
                                  {kVkLeftControl, 0x1D, 0x00},
                                  {kVkLeftMenu, 0x38, 0x20},
                                  {kVkRightMenu, 0x38, 0x21}};
    const int modifierKeys[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr};
    for (int i = 0; i < 4; ++i) {
        keys.clear();
        sendX(QEvent::KeyPress, 0, modifierKeys[i]);
        ASSERT_EQ(keys.records().size(), 1u) << i;
        EXPECT_EQ(keys.records()[0].vkCode, modifiers[i].vk) << i;
        EXPECT_EQ(keys.records()[0].scanCode, modifiers[i].scan) << i;
        EXPECT_EQ(keys.records()[0].flags, modifiers[i].flags) << i;
        sendX(QEvent::KeyRelease, 0, modifierKeys[i]);
    }
}

TEST_F(KeyCaptureTest, OneRecordPerEventWhileTheFocusedWidgetStillGetsIt) {
    testkeys::RecordedKeys keys;
    QTest::keyClick(window(), Qt::Key_B);
    EXPECT_EQ(edit_->text(), QStringLiteral("b"));
    EXPECT_EQ(keys.records().size(), 2u);

    // F5 is ignored by the line edit and travels up through both parents: still one record.
    keys.clear();
    QTest::keyClick(window(), Qt::Key_F5);
    EXPECT_EQ(middle_->presses, 1);
    EXPECT_EQ(top_->presses, 1);
    ASSERT_EQ(keys.records().size(), 2u);
    EXPECT_EQ(keys.records()[0].scanCode, 0x3Fu);
}

TEST_F(KeyCaptureTest, TheSameEventObjectSentAgainIsANewEvent) {
    testkeys::RecordedKeys keys;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, 54, 0, 0);
    QCoreApplication::sendEvent(window(), &event);
    QCoreApplication::sendEvent(window(), &event);
    EXPECT_EQ(keys.records().size(), 2u);
}

TEST_F(KeyCaptureTest, EventsThatNeverReachAWindowAreNotKeysOfTheUser) {
    testkeys::RecordedKeys keys;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, 40, 0, 0);
    QCoreApplication::sendEvent(edit_, &press);
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_D, Qt::NoModifier, 40, 0, 0);
    QCoreApplication::sendEvent(window(), &shortcut);
    EXPECT_TRUE(keys.records().empty());
}

std::vector<std::string> order;
KeyboardHookHandle toRemove;
void firstHook(LowLevelKeyRecord* record) {
    order.push_back("first " + std::to_string(record->scanCode));
}
void secondHook(LowLevelKeyRecord* record) {
    order.push_back("second " + std::to_string(record->scanCode));
    record->scanCode = 99;
}
void removingHook(LowLevelKeyRecord*) {
    order.push_back("removing");
    EXPECT_TRUE(removeKeyboardHook(toRemove));
}

TEST(KeyboardHookChain, LastInstalledFirstEachWithItsOwnCopy) {
    order.clear();
    KeyboardHookHandle first = installKeyboardHook(&firstHook);
    KeyboardHookHandle second = installKeyboardHook(&secondHook);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(installedKeyboardHookCount(), 2);
    testkeys::press(0x1E);
    EXPECT_EQ(order, (std::vector<std::string>{"second 30", "first 30"}));
    EXPECT_TRUE(removeKeyboardHook(second));
    EXPECT_FALSE(removeKeyboardHook(second));
    EXPECT_TRUE(removeKeyboardHook(first));
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    EXPECT_FALSE(removeKeyboardHook(nullptr));
    EXPECT_EQ(installKeyboardHook(nullptr), nullptr);

    order.clear();
    testkeys::press(0x1E);
    EXPECT_TRUE(order.empty());
}

TEST(KeyboardHookChain, AHookRemovedDuringADeliveryGetsNoMoreRecords) {
    order.clear();
    toRemove = installKeyboardHook(&firstHook);
    KeyboardHookHandle remover = installKeyboardHook(&removingHook);
    testkeys::press(0x1F);
    EXPECT_EQ(order, std::vector<std::string>{"removing"});
    EXPECT_EQ(installedKeyboardHookCount(), 1);
    EXPECT_TRUE(removeKeyboardHook(remover));
    EXPECT_EQ(installedKeyboardHookCount(), 0);
}

TEST(KeyboardHookChain, AfterTheLastHookKeyEventsPassUntouched) {
    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    order.clear();
    KeyboardHookHandle hook = installKeyboardHook(&firstHook);
    QTest::keyClick(edit.windowHandle(), Qt::Key_E);
    EXPECT_EQ(order.size(), 2u);
    removeKeyboardHook(hook);
    QTest::keyClick(edit.windowHandle(), Qt::Key_E);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(edit.text(), QStringLiteral("ee"));
}

}  // namespace
