// Under a real X server at 96 dpi: murion-sim with a simulated KADRIX, its CUSTOMIZE tab
// opened by a synthetic click: the button panel stands at its place with the row of the seven
// front and two wheel select buttons, the first one selected; after Side the row of the sixteen
// side buttons. Both screens are grabbed from the X server and saved.
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

const QString kFolder = QStringLiteral(MURION_DIR);
const QColor kBackdrop(255, 0, 255);
const QSize kWindow(999, 640);
const QColor kPanelBackground(33, 35, 35);
// The button panel (285, 342, 664 x 199) and the band of its select buttons (y 20, 25 high).
const QRect kPanel(285, 342, 664, 199);

class MurionSimCustomize : public ::testing::Test {
protected:
    void SetUp() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_LT(screen->logicalDotsPerInch() / 96.0, 1.1) << "expected a screen at scale step 0";
        const QRect area = screen->geometry();
        origin_ =
            QPoint((area.width() - kWindow.width()) / 2, (area.height() - kWindow.height()) / 2);
        background_ = QImage(kFolder + QStringLiteral("/skin/cfgMainback.png"));
        ASSERT_EQ(background_.size(), kWindow);

        // The settings root murion-sim uses (its data folder's parent), with the template.
        const QString root =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZARVEX Gaming Mouse");
        ASSERT_TRUE(QDir().mkpath(root));
        ASSERT_TRUE(QFile::copy(kFolder + QStringLiteral("/Config.ini"), root + "/Config.ini"));
        QFile::setPermissions(root + "/Config.ini", QFile::ReadOwner | QFile::WriteOwner);

        // A bright backdrop under the window: where the window is cut out it must show.
        backdrop_.setWindowFlags(Qt::FramelessWindowHint);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackdrop);
        backdrop_.setPalette(palette);
        backdrop_.setAutoFillBackground(true);
        backdrop_.setGeometry(area);
        backdrop_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop_));
        before_ =
            grabUntil([](const QImage& s) { return s.pixelColor(0, 0) == kBackdrop; }, kLongWaitMs);
        ASSERT_EQ(before_.pixelColor(origin_), kBackdrop);

        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.setWorkingDirectory(kFolder);
        program_.start(kFolder + QStringLiteral("/murion-sim"),
                       {QStringLiteral("--plug"), QStringLiteral("KADRIX")});
        ASSERT_TRUE(program_.waitForStarted(10000));
        const QPoint probe(origin_ + QPoint(500, 600));
        const QImage shot = grabUntil(
            [&](const QImage& s) {
                return s.pixel(probe) == background_.pixel(500, 600) ||
                       program_.state() != QProcess::Running;
            },
            kLongWaitMs);
        ASSERT_EQ(program_.state(), QProcess::Running) << "murion-sim ended by itself";
        ASSERT_EQ(shot.pixel(probe), background_.pixel(500, 600)) << "no main window";
    }
    void TearDown() override {
        program_.kill();
        program_.waitForFinished(10000);
    }

    // Pixels of the window's transparent outside that do not show the desktop.
    int outsideWrong(const QImage& shot) const {
        int wrong = 0;
        for (int y = 0; y < kWindow.height(); ++y) {
            for (int x = 0; x < kWindow.width(); ++x) {
                if (background_.pixelColor(x, y).alpha() == 0)
                    wrong +=
                        shot.pixel(origin_ + QPoint(x, y)) != before_.pixel(origin_ + QPoint(x, y));
            }
        }
        return wrong;
    }
    // A place of the window in screen coordinates.
    QRect at(int x, int y, int w, int h) const {
        return QRect(origin_ + QPoint(x, y), QSize(w, h));
    }

    // The horizontal extent of the pixels of `area` that are not the panel's background, and
    // of the red ones (the selected select button).
    static std::pair<int, int> drawnColumns(const QImage& shot, const QRect& area, bool red) {
        int left = -1, right = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const bool hit =
                    red ? c.red() > 150 && c.green() < 90 && c.blue() < 100 : c != kPanelBackground;
                if (hit) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }

    QPoint origin_;
    QImage background_, before_;
    QWidget backdrop_;
    QProcess program_;
};

TEST_F(MurionSimCustomize, TheCustomizeTabShowsThePanelsFrontAndSideRows) {
    const QRect panel = at(kPanel.x(), kPanel.y(), kPanel.width(), kPanel.height());
    const QRect band = at(kPanel.x(), kPanel.y() + 20, kPanel.width(), 25);
    // The CUSTOMIZE tab (69, 302, 154 x 29).
    ASSERT_TRUE(xTestClick(origin_.x() + 146, origin_.y() + 316)) << "no X display";
    // Front view: seven front buttons from x 27 and the wheel buttons up to 283 + 25.
    const auto frontRow = [&](const QImage& s) {
        const auto drawn = drawnColumns(s, band, false);
        return boundsOfColour(s, panel, kPanelBackground.rgb()).width() > 600 &&
               std::abs(drawn.first - (band.x() + 27)) <= 2 &&
               std::abs(drawn.second - (band.x() + 307)) <= 2;
    };
    QImage shot = grabUntil(frontRow, kLongWaitMs);
    shot.copy(QRect(origin_, kWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_customize_front.png"));
    EXPECT_EQ(shot.copy(QRect(origin_, kWindow)).size(), kWindow);
    EXPECT_TRUE(frontRow(shot)) << "front row drawn from " << drawnColumns(shot, band, false).first
                                << " to " << drawnColumns(shot, band, false).second;
    EXPECT_EQ(boundsOfColour(shot, panel, kPanelBackground.rgb()), panel);
    const auto selected = drawnColumns(shot, band, true);
    EXPECT_GE(selected.first, band.x() + 27) << "select button 1 is not the selected one";
    EXPECT_LE(selected.second, band.x() + 27 + 25);
    EXPECT_EQ(outsideWrong(shot), 0) << "the window lost its shape";

    // Side (631, 321, 96 x 20): sixteen side buttons from x 27 to 507 + 25.
    ASSERT_TRUE(xTestClick(origin_.x() + 679, origin_.y() + 331));
    const auto sideRow = [&](const QImage& s) {
        const auto drawn = drawnColumns(s, band, false);
        return std::abs(drawn.first - (band.x() + 27)) <= 2 &&
               std::abs(drawn.second - (band.x() + 531)) <= 2;
    };
    shot = grabUntil(sideRow, kLongWaitMs);
    shot.copy(QRect(origin_, kWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_customize_side.png"));
    EXPECT_TRUE(sideRow(shot)) << "side row drawn from " << drawnColumns(shot, band, false).first
                               << " to " << drawnColumns(shot, band, false).second;
    const auto sideSelected = drawnColumns(shot, band, true);
    EXPECT_GE(sideSelected.first, band.x() + 27);
    EXPECT_LE(sideSelected.second, band.x() + 27 + 25);
    EXPECT_EQ(outsideWrong(shot), 0) << "the window lost its shape";
}

}  // namespace
