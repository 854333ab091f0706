// The tray: the icon docks as the no-keyboard icon and becomes the attached icon on a plug; a
// double click shows the no-keyboard box without a keyboard and the window with one; the right
// button's menu is the program's, and its Exit ends the process through the exit path.
#include "tests/keyboard/app/app_test_util.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"

#include <QFile>

namespace {

// X key codes (evdev code + 8).
constexpr unsigned kReturnKey = 36;
constexpr unsigned kXKey = 53;

}  // namespace

TEST_F(KlavionE2e, Tray) {
    const QString caption = LangText(QStringLiteral("MAIN_CAPTION"));
    ASSERT_FALSE(caption.isEmpty());
    ASSERT_TRUE(Start(false));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::NoKeyboard, QStringLiteral("1-no-keyboard")));
    EXPECT_FALSE(MainWindow(caption)) << "no window without a keyboard";

    // A double click without a keyboard: the box with an empty caption, answered with Return;
    // the window stays hidden.
    std::vector<XTopLevel> before = xTopLevels();
    QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    std::optional<XTopLevel> box = WaitForNewWindow(before);
    ASSERT_TRUE(box) << "no box came up";
    Keep(QStringLiteral("2-no-keyboard-box"), grabScreen());
    // An empty caption, for which Qt on X names the window after the program.
    EXPECT_TRUE(box->title.isEmpty() || box->title == ProgramName()) << qPrintable(box->title);
    EXPECT_FALSE(MainWindow(caption));
    xTestMove(box->rect.center().x(), box->rect.center().y());
    PressKey(kReturnKey);
    ASSERT_TRUE(WaitWindowGone(box->id)) << "Return did not answer the box";
    EXPECT_FALSE(MainWindow(caption));

    // A plug: the attached icon, no window.
    ASSERT_EQ(Command(QStringLiteral("plug")), QStringLiteral("plugged"));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("3-attached")));
    EXPECT_FALSE(MainWindow(caption));

    // A double click with the keyboard: the window.
    icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    std::optional<XTopLevel> main = WaitForMainWindow(caption);
    ASSERT_TRUE(main) << "the double click showed no window";
    Keep(QStringLiteral("4-window"), WaitDrawn(*main));

    // The right button's menu, and its Exit by its access key: the process ends with 0 after
    // its exit path (the tray icon and the named events are gone).
    ASSERT_TRUE(QFile::exists(SemaphorePath(1)));
    before = xTopLevels();
    xTestButtonClick(icon.x(), icon.y(), 3);
    std::optional<XTopLevel> menu = WaitForNewWindow(before);
    ASSERT_TRUE(menu) << "no menu came up";
    Keep(QStringLiteral("5-menu"), grabScreen());
    EXPECT_GE(menu->rect.height(), 3 * 12) << "three items";
    PressKey(kXKey);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::None, QStringLiteral("6-tray-after-exit")));
    EXPECT_FALSE(QFile::exists(SemaphorePath(1)));
    EXPECT_FALSE(QFile::exists(SemaphorePath(212)));
}
