// Under a real X server at 96 dpi: murion-sim with a simulated KADRIX, its CUSTOMIZE tab
// opened by a synthetic click: the button panel stands at its place with the row of the seven
// front and two wheel select buttons, the first one selected; after Side the row of the sixteen
// side buttons. Both screens are grabbed from the X server and saved.
#include "tests/mouse/ui/murion_sim_screen.h"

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

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

const QColor kPanelBackground(33, 35, 35);
// The button panel (285, 342, 664 x 199) and the band of its select buttons (y 20, 25 high).
const QRect kPanel(285, 342, 664, 199);

class MurionSimCustomize : public MurionSimScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(placeWindowAtScaleStepZero());

        // The settings root murion-sim uses (its data folder's parent), with the template.
        QString root;
        ASSERT_NO_FATAL_FAILURE(seedSettingsRoot(&root));

        ASSERT_NO_FATAL_FAILURE(showBackdrop());
        ASSERT_NO_FATAL_FAILURE(startProgram({QStringLiteral("--plug"), QStringLiteral("KADRIX")}));
        ASSERT_NO_FATAL_FAILURE(awaitMainWindow());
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
    shot.copy(QRect(origin_, kMurionWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_customize_front.png"));
    EXPECT_EQ(shot.copy(QRect(origin_, kMurionWindow)).size(), kMurionWindow);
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
    shot.copy(QRect(origin_, kMurionWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_customize_side.png"));
    EXPECT_TRUE(sideRow(shot)) << "side row drawn from " << drawnColumns(shot, band, false).first
                               << " to " << drawnColumns(shot, band, false).second;
    const auto sideSelected = drawnColumns(shot, band, true);
    EXPECT_GE(sideSelected.first, band.x() + 27);
    EXPECT_LE(sideSelected.second, band.x() + 27 + 25);
    EXPECT_EQ(outsideWrong(shot), 0) << "the window lost its shape";
}

}  // namespace
