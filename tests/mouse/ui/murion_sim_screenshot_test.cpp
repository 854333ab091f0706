// Under a real X server: murion-sim with a simulated X418 shows the main window at the scale of
// the screen's DPI, with its background, shaped by the background's transparent outside, and
// with the product's markers on the mouse picture. The screen is grabbed from the X server (what
// a user sees), not from the window's own rendering.
#include "mouse/ui/marker_tables.h"
#include "mouse/widgets/ui_scale.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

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
#include <vector>

namespace {

const QString kFolder = QStringLiteral(MURION_DIR);
const QColor kBackdrop(255, 0, 255);

QRect scaled(const MarkerRect& r, double f) {
    return QRect(scaledLength(r.x, f), scaledLength(r.y, f), scaledLength(r.w, f),
                 scaledLength(r.h, f));
}

struct Comparison {
    int outside = 0, outsideWrong = 0;  // transparent pixels, and those not showing the desktop
    int bare = 0, bareWrong = 0;        // background pixels where no control lies, and changed ones
    int markersWrong = 0;               // markers not drawn at their place in their look
};

// Base areas of the window that no control of "X418" covers: the header above the window
// buttons, the sidebar's left edge and the bottom band left of the command buttons.
const MarkerRect kBareAreas[] = {{240, 4, 420, 24}, {24, 250, 36, 180}, {30, 604, 260, 26}};

// A marker's chosen look is red (the front markers' btn_2, the wheel markers' set-2 btn_*4),
// the others' grey.
bool isMarkerRed(const QColor& c) {
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

Comparison compare(const QImage& screen, const QImage& before, const QImage& background,
                   QPoint origin, double factor) {
    Comparison c;
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            if (background.pixelColor(x, y).alpha() != 0)
                continue;
            ++c.outside;
            if (screen.pixelColor(origin.x() + x, origin.y() + y).rgb() !=
                before.pixelColor(origin.x() + x, origin.y() + y).rgb())
                ++c.outsideWrong;
        }
    }
    for (const MarkerRect& area : kBareAreas) {
        const QRect r = scaled(area, factor);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor want = background.pixelColor(x, y);
                if (want.alpha() != 255)
                    continue;
                ++c.bare;
                c.bareWrong +=
                    screen.pixelColor(origin.x() + x, origin.y() + y).rgb() != want.rgb();
            }
        }
    }
    // Inside each marker, left of its centred number: front marker 0 is the chosen one.
    const MarkerRow* row = findMarkerLayoutRow("X418");
    std::vector<MarkerRect> markers(row->front().begin(), row->front().end());
    markers.push_back(row->wheelUp.rect);
    markers.push_back(row->wheelDown.rect);
    for (size_t i = 0; i < markers.size(); ++i) {
        const QRect r = scaled(markers[i], factor);
        const QPoint probe = origin + QPoint(r.left() + r.width() / 5, r.top() + r.height() / 2);
        c.markersWrong += isMarkerRed(screen.pixelColor(probe)) != (i == 0);
    }
    return c;
}

TEST(MurionSimScreenshot, MainWindowShowsItsBackgroundShapeAndMarkersAtTheScreensScale) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int step = uiScaleStepForDpi(screen->logicalDotsPerInch());
    ASSERT_LE(step, 1) << "expected a screen at scale step 0 or 1";
    const double factor = uiScaleFactorOfStep(step);
    const QImage background(kFolder + (step == 0 ? QStringLiteral("/skin/cfgMainback.png")
                                                 : QStringLiteral("/skin/cfgMainback_2.png")));
    const QSize size(scaledLength(999, factor), scaledLength(640, factor));
    ASSERT_EQ(background.size(), size);
    const QRect area = screen->geometry();
    const QPoint origin((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    // A bright backdrop under the window: where the window is cut out it must show, whereas a
    // transparent but unshaped window would show black there.
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, kBackdrop);
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(area);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    // Drawn once the X server shows its colour all over the window's place.
    const QRect place(origin, size);
    const auto backdropShown = [&](const QImage& s) {
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                if (s.pixelColor(x, y) != kBackdrop)
                    return false;
            }
        }
        return true;
    };
    const QImage before = grabUntil(backdropShown, kLongWaitMs);
    ASSERT_TRUE(backdropShown(before)) << "no backdrop";

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(kFolder + QStringLiteral("/murion-sim"),
                  {QStringLiteral("--plug"), QStringLiteral("X418")});
    ASSERT_TRUE(program.waitForStarted(10000));

    QImage shot;
    Comparison c;
    bool customize = false;
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(200);
        shot = screen->grabWindow(0).toImage();
        c = compare(shot, before, background, origin, factor);
        // The markers show on the CUSTOMIZE tab (69, 302, 154 x 29): opened once the window is up.
        if (!customize && c.outsideWrong == 0 && c.bareWrong == 0) {
            customize = xTestClick(origin.x() + scaledLength(146, factor),
                                   origin.y() + scaledLength(316, factor));
        }
    } while ((c.outsideWrong != 0 || c.bareWrong != 0 || c.markersWrong != 0) &&
             clock.elapsed() < kLongWaitMs && program.state() == QProcess::Running);
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);

    ASSERT_TRUE(running) << "murion-sim ended by itself";
    shot.copy(QRect(origin, size))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_main_window_%1x%2.png")
                  .arg(size.width())
                  .arg(size.height()));
    EXPECT_GT(c.outside, 0);
    EXPECT_EQ(c.outsideWrong, 0) << "pixels outside the window's shape covered";
    EXPECT_GT(c.bare, 10000);
    EXPECT_EQ(c.bareWrong, 0) << "background pixels not on screen";
    EXPECT_EQ(c.markersWrong, 0) << "markers not at their places";
    // Nothing of the window lies beyond its size.
    const QRect around = QRect(origin, size).adjusted(-3, -3, 3, 3);
    int beyond = 0;
    for (int x = around.left(); x <= around.right(); ++x) {
        for (int y : {around.top(), around.bottom()})
            beyond += shot.pixelColor(x, y).rgb() != before.pixelColor(x, y).rgb();
    }
    EXPECT_EQ(beyond, 0);
}

}  // namespace
