// On a real X server with an XEmbed tray host (trayer): a host that starts is announced to the
// windows at once; the icon docks, and is back after the host restarts.
#include "keyboard/controls/tray_icon.h"
#include "keyboard/platform/window/tray.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr UINT kIcon = 128;
constexpr UINT kId = 140;

// Pixels of the icon's own red anywhere on the screen.
int RedPixels() {
    const QImage shot = grabScreen().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (qRed(row[x]) > 200 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60)
                ++n;
        }
    }
    return n;
}

std::unique_ptr<QProcess> StartTrayHost(const QString& program) {
    auto host = std::make_unique<QProcess>();
    host->start(program, {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width",
                          "120", "--heighttype", "pixel", "--height", "32", "--transparent",
                          "false", "--tint", "0x000000", "--expand", "false"});
    EXPECT_TRUE(host->waitForStarted(5000));
    return host;
}

void Stop(QProcess* host) {
    host->kill();
    host->waitForFinished(5000);
}

TEST(TrayOnX, AHostThatStartsLaterIsAnnouncedToTheWindowsAtOnce) {
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty())
        GTEST_SKIP() << "trayer (an XEmbed tray host) is not installed";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());

    RecordingWnd window;
    ASSERT_TRUE(MakeTopLevel(window));
    NOTIFYICONDATAW data;
    data.cbSize = sizeof data;
    data.hWnd = window.GetSafeHwnd();
    data.uID = kId;
    data.uFlags = NIF_TIP;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data)) << "no host yet";

    // "TaskbarCreated" comes with the host's arrival, long before the timed look.
    std::unique_ptr<QProcess> host = StartTrayHost(trayer);
    EXPECT_TRUE(
        PumpUntil([&] { return !window.Of(TaskbarCreatedMessage()).empty(); }, kLongWaitMs));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    Stop(host.get());
    EXPECT_TRUE(PumpUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kLongWaitMs));
}

TEST(TrayOnX, IconDocksAndReturnsAfterTheHostRestarts) {
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty()) {
        GTEST_SKIP() << "trayer (an XEmbed tray host) is not installed: tools/bootstrap.sh "
                        "installs it";
    }
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_EQ(RedPixels(), 0);

    const QString file = QDir::homePath() + "/tray.png";
    QImage picture(22, 22, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(file));
    RegisterIconResource(kIcon, file.toStdU16String());

    std::unique_ptr<QProcess> host = StartTrayHost(trayer);
    ASSERT_TRUE(PumpUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kLongWaitMs));

    RecordingWnd window;
    ASSERT_TRUE(MakeTopLevel(window));
    CTrayIcon icon;
    ASSERT_TRUE(icon.CreateTrayIcon(&window, 0x6BD, u"Keyboard", LoadIcon(kIcon), kId));
    EXPECT_TRUE(PumpUntil([] { return RedPixels() > 50; }, kLongWaitMs)) << "the icon docks";

    Stop(host.get());
    EXPECT_TRUE(PumpUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kLongWaitMs));
    EXPECT_TRUE(PumpUntil([] { return RedPixels() == 0; }, kLongWaitMs)) << "gone with its host";

    host = StartTrayHost(trayer);
    EXPECT_TRUE(PumpUntil([] { return RedPixels() > 50; }, kLongWaitMs)) << "back in the new host";
    EXPECT_TRUE(icon.IsShown());

    icon.RemoveTrayIcon();
    EXPECT_TRUE(PumpUntil([] { return RedPixels() == 0; }, kLongWaitMs)) << "removed";
    Stop(host.get());
}

}  // namespace
