// Robustness: without the language file every caption reads "#Error" and the program works on;
// with its skin background missing it ends with code 0.
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <QFile>

TEST_F(KlavionE2e, RobustnessWithoutTheLanguageFile) {
    ASSERT_TRUE(QFile::remove(ProgramFolder() + QStringLiteral("Lang0416.ini")));
    ASSERT_TRUE(Start(true));
    std::optional<XTopLevel> main = WaitForMainWindow(QStringLiteral("#Error"));
    ASSERT_TRUE(main) << "no window captioned #Error";
    Keep(QStringLiteral("1-window"), WaitDrawn(*main));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("2-attached")));

    // The panel opens and shuts, the window hides and shows again: nothing ends the program.
    const QImage before = Shot(*main);
    ClickItem(*main, QStringLiteral("CONTROL_DengStaPic"));
    ASSERT_TRUE(WaitUntil([&] { return Shot(*main) != before; }));
    Keep(QStringLiteral("3-panel"), Shot(*main));
    ASSERT_TRUE(xRequestClose(main->id));
    ASSERT_TRUE(WaitMainHidden(QStringLiteral("#Error")));
    const QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main = WaitForMainWindow(QStringLiteral("#Error"));
    ASSERT_TRUE(main);
    // Drawn first: the barrier compares the key with the screen as it was before the hover.
    WaitDrawn(*main);
    ASSERT_TRUE(Barrier(*main));
    EXPECT_EQ(Terminate(), 0);
}

TEST_F(KlavionE2e, RobustnessWithASkinPictureMissing) {
    // The background that Main.ini's [SCREEN] Main names: the dialog cannot be made without it.
    // (A missing state picture only renders as nothing.)
    ASSERT_TRUE(QFile::remove(ProgramFolder() + QStringLiteral("Skins/main_back.jpg")));
    ASSERT_TRUE(Start(true));
    EXPECT_EQ(WaitForExit(), 0);
    Keep(QStringLiteral("1-after-exit"), grabScreen());
}
