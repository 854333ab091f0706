// Under a real X server: murion-sim with a simulated X418 shows the main window with its
// background, shaped by the background's transparent outside. The screen is grabbed from the X
// server (what a user sees), not from the window's own rendering.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral(MURION_DIR);

struct Comparison {
    int inside = 0, insideWrong = 0;    // opaque background pixels, and those not shown as such
    int outside = 0, outsideWrong = 0;  // transparent ones, and those not showing the desktop
};

// Compares the screen area at `origin` with the background: its opaque pixels must be on
// screen unchanged, its transparent ones must show what the screen showed before.
Comparison compare(const QImage& screen, const QImage& before, const QImage& background,
                   QPoint origin) {
    Comparison c;
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            const QColor want = background.pixelColor(x, y);
            const QColor got = screen.pixelColor(origin.x() + x, origin.y() + y);
            if (want.alpha() == 255) {
                ++c.inside;
                if (got.rgb() != want.rgb())
                    ++c.insideWrong;
            } else if (want.alpha() == 0) {
                ++c.outside;
                if (got.rgb() != before.pixelColor(origin.x() + x, origin.y() + y).rgb())
                    ++c.outsideWrong;
            }
        }
    }
    return c;
}

TEST(MurionSimScreenshot, MainWindowShowsItsBackgroundWithItsShape) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_LT(screen->logicalDotsPerInch() / 96.0, 1.1) << "expected a screen at scale step 0";
    const QImage background(kFolder + QStringLiteral("/skin/cfgMainback.png"));
    ASSERT_EQ(background.size(), QSize(999, 640));
    const QRect area = screen->geometry();
    const QPoint origin((area.width() - 999) / 2, (area.height() - 640) / 2);
    // A bright backdrop under the window: where the window is cut out it must show, whereas a
    // transparent but unshaped window would show black there.
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(area);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    QTest::qWait(200);
    const QImage before = screen->grabWindow(0).toImage();
    ASSERT_EQ(before.pixelColor(origin), QColor(255, 0, 255));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(kFolder + QStringLiteral("/murion-sim"),
                  {QStringLiteral("--plug"), QStringLiteral("X418")});
    ASSERT_TRUE(program.waitForStarted(10000));

    QImage shot;
    Comparison c;
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(200);
        shot = screen->grabWindow(0).toImage();
        c = compare(shot, before, background, origin);
    } while ((c.insideWrong != 0 || c.outsideWrong != 0) && clock.elapsed() < 20000 &&
             program.state() == QProcess::Running);
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);

    ASSERT_TRUE(running) << "murion-sim ended by itself";
    shot.save(QStringLiteral(MURION_TEST_OUTPUT "/murion_main_window.png"));
    EXPECT_GT(c.inside, 500000);
    EXPECT_GT(c.outside, 0);
    EXPECT_EQ(c.insideWrong, 0) << "background pixels not on screen";
    EXPECT_EQ(c.outsideWrong, 0) << "pixels outside the window's shape covered";
    // Nothing of the window lies beyond its 999 x 640.
    const QRect around = QRect(origin, QSize(999, 640)).adjusted(-3, -3, 3, 3);
    int beyond = 0;
    for (int x = around.left(); x <= around.right(); ++x) {
        for (int y : {around.top(), around.bottom()})
            beyond += shot.pixelColor(x, y).rgb() != before.pixelColor(x, y).rgb();
    }
    EXPECT_EQ(beyond, 0);
}

}  // namespace
