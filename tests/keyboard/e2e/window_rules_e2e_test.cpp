// The main window's rules: Enter and Esc do not close it, a window manager's close request only
// hides it, and its Close button ends the process through the exit path.
#include "tests/keyboard/app/app_test_util.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <QFile>

namespace {

// X key codes (evdev code + 8).
constexpr unsigned kReturnKey = 36;
constexpr unsigned kKeypadEnterKey = 104;
constexpr unsigned kEscapeKey = 9;

}  // namespace

TEST_F(KlavionE2e, WindowRules) {
    const QString caption = LangText(QStringLiteral("MAIN_CAPTION"));
    ASSERT_TRUE(Start(true));
    std::optional<XTopLevel> main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("1-attached")));

    // Enter, keypad Enter and Esc to the window; once the hover after them has shown, the
    // window is still there.
    const QRect plate = SkinRect(QStringLiteral("FUNC_PROFILES"));
    const QPoint over = OnScreen(*main, QPoint(plate.left() - 4, plate.center().y()));
    xTestClick(over.x(), over.y());
    ASSERT_TRUE(WaitUntil([&] { return xKeysGoTo(main->id); })) << "the window has no focus";
    for (unsigned key : {kReturnKey, kKeypadEnterKey, kEscapeKey})
        PressKey(key);
    ASSERT_TRUE(Barrier(*main));
    EXPECT_TRUE(MainWindow(caption)) << "a key closed the window";
    Keep(QStringLiteral("2-after-keys"), grabScreen());

    // The window manager's close: hidden, the program and its icon stay.
    ASSERT_TRUE(xRequestClose(main->id));
    EXPECT_TRUE(WaitMainHidden(caption)) << "the close request did not hide the window";
    EXPECT_TRUE(Running());
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("3-hidden")));

    // Shown again from the tray; its Close button ends the program after its exit path.
    const QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    ClickItem(*main, QStringLiteral("CONTROL_CLOSE"));
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::None, QStringLiteral("4-ended")));
    EXPECT_FALSE(QFile::exists(SemaphorePath(1)));
}
