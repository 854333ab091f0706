// The macro recorder on a real X server: while START is on, the keys typed into another program's
// window are recorded once each (a held key once) and still reach that window; before START and
// after STOP none is recorded.
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/macro_page_fixture.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kWaitMs = 10000;
constexpr unsigned kXa = 38, kXb = 56, kXc = 54, kXk = 45;

using XMacroRecordingTest = MacroPageTest;

// Presses and releases the X key code; waits until the other window has had `releases` releases.
void tapInto(XFocusedWindow& other, unsigned keyCode, std::size_t releases) {
    ASSERT_TRUE(xTestKey(keyCode, true));
    ASSERT_TRUE(xTestKey(keyCode, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.releases().size() >= releases; }, kWaitMs));
}

TEST_F(XMacroRecordingTest, KeysTypedIntoAnotherProgramAreRecordedOnceAndStillReachIt) {
    QSettings(rootConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("m"));
    MacroDialog& page = makePage();
    page.DelayType = 0;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const int hooksBefore = installedKeyboardHookCount();
    XFocusedWindow other;
    ASSERT_TRUE(other.takeFocus());

    tapInto(other, kXa, 1);  // before START
    page.m_pBtnStart->click();
    ASSERT_TRUE(page.isRecording());
    tapInto(other, kXa, 2);
    tapInto(other, kXb, 3);
    // k held until the other program has had its repeats.
    ASSERT_TRUE(xTestKey(kXk, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.presses().size() >= 7; }, kWaitMs));
    ASSERT_TRUE(xTestKey(kXk, false));
    const std::vector<MacroEvent> recorded = {{0x84, 4, 0}, {0x04, 4, 0},  {0x84, 5, 0},
                                              {0x04, 5, 0}, {0x84, 14, 0}, {0x04, 14, 0}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.events().size() >= 6; }, kWaitMs));
    page.m_pBtnStop->click();
    const QVector<MacroEvent> rows = page.events();
    EXPECT_EQ(std::vector<MacroEvent>(rows.begin(), rows.end()), recorded);
    EXPECT_EQ(readMacroFile(QStringLiteral("m")), recorded);
    EXPECT_EQ(installedKeyboardHookCount(), hooksBefore);

    const std::size_t released = other.releases().size();
    tapInto(other, kXc, released + 1);  // after STOP
    QApplication::processEvents();
    EXPECT_EQ(page.events().size(), 6);
    // Every key reached the other program: a, a, b, k (and its repeats), c.
    const std::vector<unsigned> releases = other.releases();
    EXPECT_EQ(releases.front(), kXa);
    EXPECT_EQ(releases.back(), kXc);
    EXPECT_GE(other.presses().size(), 8u);
}

TEST_F(XMacroRecordingTest, KeysTypedIntoItsOwnWindowAreRecordedOnce) {
    QSettings(rootConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("m"));
    MacroDialog& page = makePage();
    page.DelayType = 0;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page, kWaitMs));
    page.m_pBtnStart->click();
    // A key the page's own window takes reaches its key events as well.
    int ownKeys = 0;
    struct Filter : QObject {
        int* count;
        explicit Filter(int* c) : count(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyRelease && watched->isWindowType())
                ++*count;
            return false;
        }
    } filter(&ownKeys);
    qApp->installEventFilter(&filter);
    ASSERT_TRUE(xTestKey(kXa, true));
    ASSERT_TRUE(xTestKey(kXa, false));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ownKeys == 1 && page.events().size() >= 2; }, kWaitMs));
    QApplication::processEvents();
    qApp->removeEventFilter(&filter);
    const QVector<MacroEvent> rows = page.events();
    EXPECT_EQ(std::vector<MacroEvent>(rows.begin(), rows.end()),
              (std::vector<MacroEvent>{{0x84, 4, 0}, {0x04, 4, 0}}));
    page.m_pBtnStop->click();
}

}  // namespace
