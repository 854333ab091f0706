// Key capture on a real X server: X key codes sent through XTest become the hook records and
// program key codes of the keys, once per event, and a shown single-key window names them.
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/key_capture.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/support/mouse/injected_keys.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

// Counts the key presses that travel up to it.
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

// Shows the widget as the active window, with the pointer over it.
void showActive(QWidget& widget) {
    widget.setGeometry(100, 100, 400, 120);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    QCursor::setPos(widget.geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget, kWaitMs));
}

// Presses and releases the X key code; waits until the hook has `records` records.
void tapKey(unsigned keyCode, const testkeys::RecordedKeys& keys, std::size_t records) {
    ASSERT_TRUE(xTestKey(keyCode, true));
    ASSERT_TRUE(xTestKey(keyCode, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.records().size() >= records; }, kWaitMs));
    ASSERT_EQ(keys.records().size(), records);
}

class XKeyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = std::make_unique<CountingWidget>();
        middle_ = new CountingWidget(top_.get());
        edit_ = new QLineEdit(middle_);
        (new QVBoxLayout(middle_))->addWidget(edit_);
        (new QVBoxLayout(top_.get()))->addWidget(middle_);
        showActive(*top_);
        edit_->setFocus();
    }

    std::unique_ptr<CountingWidget> top_;
    CountingWidget* middle_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

TEST_F(XKeyCaptureTest, XKeyCodesBecomeRecordsAndProgramKeyCodes) {
    struct Case {
        unsigned xCode;
        std::uint32_t scan, flags;
        int code;
    };
    const Case cases[] = {
        {104, 0x1C, 0x01, 229},  // keypad Enter
        {36, 0x1C, 0x00, 28},    // main Enter
        {105, 0x1D, 0x01, 238},  // right Ctrl
        {37, 0x1D, 0x00, 29},    // left Ctrl
        {79, 0x47, 0x00, 235},   // keypad 7
        {110, 0x47, 0x01, 71},   // Home
        {127, 0x45, 0x00, 69},   // Pause
    };
    testkeys::RecordedKeys keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xCode);
        keys.clear();
        tapKey(c.xCode, keys, 2);
        const LowLevelKeyRecord& down = keys.records()[0];
        const LowLevelKeyRecord& up = keys.records()[1];
        EXPECT_EQ(down.scanCode, c.scan);
        EXPECT_EQ(down.flags, c.flags);
        EXPECT_EQ(up.flags, c.flags | kKeyFlagUp);
        EXPECT_EQ(hookScanCodeToKeyCode(int(down.scanCode), int(down.flags)), c.code);
        EXPECT_EQ(hookScanCodeToKeyCode(int(up.scanCode), int(up.flags)), c.code);
    }
    // Num Lock twice, so that the server's lock state is as before.
    keys.clear();
    tapKey(77, keys, 2);
    tapKey(77, keys, 4);
    EXPECT_EQ(keys.records()[0].flags, 0x01u);
    EXPECT_EQ(hookScanCodeToKeyCode(int(keys.records()[0].scanCode), 0x01), 225);
}

TEST_F(XKeyCaptureTest, RightAltDownCarriesAltDownAndTheRightMenuKey) {
    testkeys::RecordedKeys keys;
    ASSERT_TRUE(xTestKey(108, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.records().size() == std::size_t(1); }, kWaitMs));
    const LowLevelKeyRecord down = keys.records()[0];
    EXPECT_EQ(down.vkCode, kVkRightMenu);
    EXPECT_EQ(down.scanCode, 0x38u);
    EXPECT_EQ(down.flags, 0x21u);
    EXPECT_EQ(hookScanCodeToKeyCode(int(down.scanCode), int(down.flags)), 239);
    // A key pressed while Alt is held carries the Alt-down flag.
    ASSERT_TRUE(xTestKey(38, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.records().size() == std::size_t(2); }, kWaitMs));
    EXPECT_EQ(keys.records()[1].flags, 0x20u);
    ASSERT_TRUE(xTestKey(38, false));
    ASSERT_TRUE(xTestKey(108, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.records().size() == std::size_t(4); }, kWaitMs));
    EXPECT_EQ(keys.records()[3].flags, 0x81u);
}

TEST_F(XKeyCaptureTest, OneRecordPerEventAndTheFocusedWidgetStillGetsTheKey) {
    testkeys::RecordedKeys keys;
    tapKey(38, keys, 2);  // a
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit_->text() == QStringLiteral("a"); }, kWaitMs));
    // F5 goes up from the line edit through both parents: still two records.
    tapKey(71, keys, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top_->presses == 1; }, kWaitMs));
    EXPECT_EQ(middle_->presses, 1);
    QApplication::processEvents();
    EXPECT_EQ(keys.records().size(), 4u);
    EXPECT_EQ(keys.records()[2].scanCode, 0x3Fu);
}

// Counts the key events of the application that X marks as a held key's repeats.
class RepeatCounter : public QObject {
public:
    RepeatCounter() { qApp->installEventFilter(this); }
    int repeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            watched->isWindowType() && static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++repeats;
        return false;
    }
};

TEST_F(XKeyCaptureTest, AHeldKeyGivesOnePressAndOneRelease) {
    testkeys::RecordedKeys keys;
    RepeatCounter counter;
    ASSERT_TRUE(xTestKey(45, true));  // k, held until X has repeated it a few times
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.repeats >= 6; }, kWaitMs));
    ASSERT_TRUE(xTestKey(45, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.records().size() >= 2; }, kWaitMs));
    // The release follows every repeat: nothing more comes.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (keys.records().back().flags & kKeyFlagUp) != 0; }, kWaitMs));
    QApplication::processEvents();
    ASSERT_EQ(keys.records().size(), 2u);
    EXPECT_EQ(keys.records()[0].scanCode, 0x25u);
    EXPECT_EQ(keys.records()[0].flags, 0x00u);
    EXPECT_EQ(keys.records()[1].scanCode, 0x25u);
    EXPECT_EQ(keys.records()[1].flags, kKeyFlagUp);
    EXPECT_GT(edit_->text().size(), 1) << "the repeats still reach the focused widget";
}

TEST(XSingleKeyWindow, KeysSentToTheShownWindowShowTheirNames) {
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    VelSingleKeyWindow window(nullptr);
    showActive(window);
    testkeys::RecordedKeys keys;
    tapKey(104, keys, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.m_pBtnKey->m_strCaption == QStringLiteral("Num Enter"); }, kWaitMs));
    EXPECT_EQ(window.m_iKeyCode, 229);
    tapKey(36, keys, 4);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.m_pBtnKey->m_strCaption == QStringLiteral("Enter"); }, kWaitMs));
}

}  // namespace

namespace {

TEST(XFireKeyWindow, KeysTypedIntoItsOwnEditsAreNotTheFireKey) {
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    VelFireKeyWindow window(nullptr);
    ButtonInfo stored;
    stored.Res1 = 0x1B;  // the usage of X
    window.SetFireKey(stored);
    window.ShowEditor(true);
    showActive(window);
    ASSERT_TRUE(window.m_bCapturing);
    ASSERT_EQ(window.m_iKeyCode, 0x2D);
    testkeys::RecordedKeys keys;
    for (QLineEdit* edit : {window.m_pEditTimes, window.m_pEditDelay}) {
        SCOPED_TRACE(edit == window.m_pEditTimes ? "Times" : "Delay");
        keys.clear();
        const QString before = edit->text();
        ASSERT_TRUE(xTestClick(edit->mapToGlobal(edit->rect().center()).x(),
                               edit->mapToGlobal(edit->rect().center()).y()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, kWaitMs));
        ASSERT_TRUE(xTestKey(115, true));  // End
        ASSERT_TRUE(xTestKey(115, false));
        tapKey(10, keys, 4);  // 1
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->text() == before + "1"; }, kWaitMs));
        EXPECT_EQ(window.m_iKeyCode, 0x2D);
        EXPECT_EQ(window.m_pBtnKey->m_strCaption, QStringLiteral("X"));
    }
    // Away from the edits the keys are captured again.
    window.m_pLblTitle->setFocus(Qt::OtherFocusReason);
    keys.clear();
    tapKey(45, keys, 2);  // K
    EXPECT_EQ(window.m_iKeyCode, 0x25);
    EXPECT_EQ(window.m_pBtnKey->m_strCaption, QStringLiteral("K"));
}

}  // namespace
