// Under a real X server: murion-sim with a simulated X418, its DPI tab opened and Apply pressed
// by synthetic pointer clicks. The screen is grabbed from the X server (what a user sees): the
// DPI page fills its 456 x 386 place and shows the bars' skin pictures (which the style sheets
// find relative to the working directory), and the progress dialog is 200 x 50, shaped by its
// picture's transparent outside. The simulated mouse holds its answers back meanwhile, so the
// dialog, which closes once everything is sent, stays open until the test has looked at it.
#include "tests/mouse/ui/murion_sim_screen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

void clickAt(QPoint at) {
    ASSERT_TRUE(xTestClick(at.x(), at.y())) << "no X display";
}

class MurionSimApply : public MurionSimScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(placeWindowAtScaleStepZero());
        // Standard output carries the answers to murion-sim's commands.
        ASSERT_NO_FATAL_FAILURE(startProgram({QStringLiteral("--plug"), QStringLiteral("X418")},
                                             QProcess::ForwardedErrorChannel));
        ASSERT_NO_FATAL_FAILURE(awaitMainWindow());
    }

    // Asks until a feature report call waits in the hold; false after 20 s.
    bool heldCallWaits() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kLongWaitMs) {
            const QString answer = command(QStringLiteral("held"));
            if (answer.startsWith(QLatin1String("held ")) && answer != QLatin1String("held 0"))
                return true;
            QTest::qWait(20);
        }
        return false;
    }
};

TEST_F(MurionSimApply, DpiTabAndProgressDialogOnScreen) {
    // The DPI tab button (69, 336, 154 x 29): the page takes its place, in its own colour.
    clickAt(origin_ + QPoint(146, 350));
    const QRect place(origin_ + QPoint(286, 75), QSize(456, 386));
    // Short of the report-rate page 4 px to the right and the pointer page 2 px below, which
    // share the colour.
    const QRect search = place.adjusted(-6, -6, 3, 1);
    const QRgb pageColour = qRgb(33, 35, 35);
    QImage shot =
        grabUntil([&](const QImage& s) { return boundsOfColour(s, search, pageColour) == place; },
                  kLongWaitMs);
    shot.save(QStringLiteral(MURION_TEST_OUTPUT "/murion_dpi_tab.png"));
    EXPECT_EQ(boundsOfColour(shot, search, pageColour), place);
    // The bars' red handle and groove pictures of the skin, found through the working directory,
    // in the rows of stages 4 and 5 (below the red caption of the current stage 1).
    int handlePixels = 0;
    for (int y = place.top() + 205; y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            handlePixels += c.red() > 150 && c.red() < 255 && c.green() < 90 && c.blue() < 90;
        }
    }
    EXPECT_GT(handlePixels, 2 * 100) << "no skin pictures on the bars";

    // Apply (597, 563, 76 x 30): the progress dialog, centred on the screen, while everything is
    // sent. The mouse answers nothing until the dialog has been seen: the sending waits in its
    // first report with the dialog open.
    const QImage before = grabScreen();
    const QImage panel(kMurionFolder + QStringLiteral("/skin/process.png"));
    ASSERT_EQ(panel.size(), QSize(200, 50));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const QRect around(centre - QPoint(200, 150), QSize(400, 300));
    const auto changedIn = [&](const QImage& s) {
        QRect changed;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (s.pixel(x, y) != before.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        return changed;
    };
    ASSERT_EQ(command(QStringLiteral("hold")), "holding");
    clickAt(origin_ + QPoint(635, 578));
    ASSERT_TRUE(heldCallWaits()) << "Apply sent nothing";
    // The first grabs may catch it while the X server maps and draws it.
    shot = grabUntil([&](const QImage& s) { return changedIn(s).size() == QSize(200, 50); },
                     kLongWaitMs);
    shot.save(QStringLiteral(MURION_TEST_OUTPUT "/murion_progress_dialog.png"));
    const QRect dialog = changedIn(shot);
    ASSERT_EQ(dialog.size(), QSize(200, 50)) << "no 200 x 50 dialog found";
    int outsideShown = 0, outside = 0, insideDrawn = 0, inside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QPoint at = dialog.topLeft() + QPoint(x, y);
            if (qAlpha(panel.pixel(x, y)) == 0) {
                ++outside;
                outsideShown += shot.pixel(at) == before.pixel(at);
            } else if (qAlpha(panel.pixel(x, y)) == 255) {
                ++inside;
                insideDrawn += shot.pixel(at) != before.pixel(at);
            }
        }
    }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(outsideShown, outside) << "the dialog covers what its shape cuts away";
    EXPECT_GT(insideDrawn, inside * 9 / 10);
    // Once the mouse answers, it closes by itself, and the window is as before.
    EXPECT_EQ(command(QStringLiteral("release")), "released");
    shot = grabUntil([&](const QImage& s) { return changedIn(s).isEmpty(); }, kLongWaitMs);
    EXPECT_TRUE(changedIn(shot).isEmpty()) << "the dialog stayed open";
    EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
