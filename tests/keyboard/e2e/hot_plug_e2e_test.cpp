// Hot-plug: an unplug hides the window and the tray shows the no-keyboard icon; a replug brings
// the attached icon back and opens no window. An unplug in the middle of Apply ends nothing,
// and after the replug a change applies again.
#include "keyboard/app/main_skin_layout.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <QElapsedTimer>

namespace {

constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;
constexpr int kEnd = 2;

}  // namespace

TEST_F(KlavionE2e, HotPlug) {
    const QString caption = LangText(QStringLiteral("MAIN_CAPTION"));
    ASSERT_TRUE(Start(true));
    std::optional<XTopLevel> main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("1-attached")));
    const QRect applyRect =
        SkinRect(QStringLiteral("CONTROL2_APPLY")).translated(main->rect.topLeft());
    const QImage applyDisabled = grabScreen(applyRect);

    // The unplug hides the window.
    QElapsedTimer unplugged;
    unplugged.start();
    ASSERT_EQ(Command(QStringLiteral("unplug")), QStringLiteral("unplugged"));
    EXPECT_TRUE(WaitMainHidden(caption)) << "the unplug did not hide the window";
    Note(QStringLiteral("# hidden %1 ms after the unplug command").arg(unplugged.elapsed()));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::NoKeyboard, QStringLiteral("2-unplugged")));

    // The replug: the attached icon, and no window. The status events after it are handled
    // after the attach, so the window would be mapped by the time their icon shows.
    XMappedWindows mapped;
    ASSERT_TRUE(mapped.connected());
    mapped.newlyMapped();
    ASSERT_EQ(Command(QStringLiteral("replug")), QStringLiteral("replugged"));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("3-replugged")));
    ASSERT_EQ(Command(QStringLiteral("event 1811")), QStringLiteral("event 1811"));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Status, QStringLiteral("4-status")));
    ASSERT_EQ(Command(QStringLiteral("event 1810")), QStringLiteral("event 1810"));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("5-attached")));
    for (XWindowId w : mapped.newlyMapped())
        EXPECT_NE(w, main->id) << "the replug opened the window";
    EXPECT_FALSE(MainWindow(caption));

    // A change (Switch mode, a key's switch flag) and Apply, with the keyboard vanishing at the
    // second exchange of the upload: the window hides, the program runs on.
    QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    ClickItem(*main, QStringLiteral("FUNC_SWITCH"));
    ClickItem(*main, QString::fromStdString(MainSkinKeyName(kKeyA)));
    ASSERT_TRUE(WaitUntil([&] { return grabScreen(applyRect) != applyDisabled; }))
        << "Apply was not enabled by the change";
    Keep(QStringLiteral("6-changed"), Shot(*main));
    const QString at = Command(QStringLiteral("unplug-at 2"));
    ASSERT_TRUE(at.startsWith(QStringLiteral("unplug-at "))) << qPrintable(at);
    ClickItem(*main, QStringLiteral("CONTROL2_APPLY"));
    EXPECT_TRUE(WaitMainHidden(caption)) << "the unplug in Apply did not hide the window";
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::NoKeyboard, QStringLiteral("7-unplugged-in-apply")));
    ASSERT_TRUE(Running());

    // Replugged and shown: a change applies, every exchange of it answered, and Apply is
    // disabled again.
    ASSERT_EQ(Command(QStringLiteral("replug")), QStringLiteral("replugged"));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("8-replugged")));
    icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    Keep(QStringLiteral("9-shown-again"), WaitDrawn(*main));
    ClickItem(*main, QString::fromStdString(MainSkinKeyName(kKeyB)));
    ASSERT_TRUE(WaitUntil([&] { return grabScreen(applyRect) != applyDisabled; }))
        << "Apply was not enabled by the change";
    const uint64_t mark = Exchanges();
    ClickItem(*main, QStringLiteral("CONTROL2_APPLY"));
    const std::optional<SimExchange> end =
        WaitForExchange(mark, [](const SimExchange& e) { return e.command == kEnd; });
    ASSERT_TRUE(end) << "the Apply wrote nothing";
    for (const SimExchange& e : LogSince(mark))
        EXPECT_EQ(e.status, 0) << "command " << e.command;
    EXPECT_TRUE(WaitUntil([&] { return grabScreen(applyRect) == applyDisabled; }))
        << "Apply stayed enabled";
    Keep(QStringLiteral("10-applied"), Shot(*main));
    EXPECT_TRUE(Running());
}
