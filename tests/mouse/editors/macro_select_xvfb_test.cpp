// The macro picker on a real X server: a 478 x 309 window shaped by the message box picture, its
// transparent corners showing what lies below.
#include "mouse/editors/vel_macro_select.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;
const QRgb kBackdrop = qRgb(0x20, 0xC0, 0x40);

TEST(MacroSelectOnX, IsTheMessageBoxPictureWithItsCornersCutAway) {
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    SetScaleFactor(1.0);
    const QImage picture = QImage(QStringLiteral(MURION_DIR "/skin/dlg.png"))
                               .scaled(478, 309, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_FALSE(picture.isNull());

    // A plain backdrop under the picker.
    QWidget backdrop;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kBackdrop));
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setWindowFlags(Qt::FramelessWindowHint);
    backdrop.setGeometry(0, 0, 800, 600);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    const QRect area(0, 0, 800, 600);
    const QImage before = grabUntil(
        [&](const QImage& s) { return boundsOfColour(s, area, kBackdrop) == area; }, kWaitMs);
    ASSERT_EQ(boundsOfColour(before, area, kBackdrop), area);

    VelMacroSelect picker(QString(), QStringLiteral("MACRO SELECT"), QStringLiteral("m"), 1, 0,
                          nullptr, Qt::FramelessWindowHint);
    picker.move(150, 120);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const auto changed = [&](const QImage& s) {
        QRect found;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (s.pixel(x, y) != kBackdrop)
                    found |= QRect(x, y, 1, 1);
            }
        }
        return found;
    };
    const QImage shot =
        grabUntil([&](const QImage& s) { return changed(s).size() == QSize(478, 309); }, kWaitMs);
    shot.save(QStringLiteral(MURION_TEST_OUTPUT "/murion_macro_picker.png"));
    const QRect shown = changed(shot);
    ASSERT_EQ(shown.size(), QSize(478, 309));
    const auto tops = xViewableTopLevels();
    EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [](const std::array<int, 4>& w) {
        return w[2] == 478 && w[3] == 309;
    })) << "no 478 x 309 window";

    int outside = 0, outsideShown = 0, inside = 0, insideDrawn = 0;
    for (int y = 0; y < 309; ++y) {
        for (int x = 0; x < 478; ++x) {
            const QRgb at = shot.pixel(shown.topLeft() + QPoint(x, y));
            if (qAlpha(picture.pixel(x, y)) == 0) {
                ++outside;
                outsideShown += at == kBackdrop;
            } else if (qAlpha(picture.pixel(x, y)) == 255) {
                ++inside;
                insideDrawn += at != kBackdrop;
            }
        }
    }
    EXPECT_GT(outside, 0) << "the picture has transparent corners";
    EXPECT_EQ(outsideShown, outside) << "the picker covers what its shape cuts away";
    EXPECT_GT(insideDrawn, inside * 9 / 10);
    for (const QPoint corner : {QPoint(0, 0), QPoint(477, 0), QPoint(0, 308), QPoint(477, 308)}) {
        if (qAlpha(picture.pixel(corner)) == 0) {
            EXPECT_EQ(shot.pixel(shown.topLeft() + corner), kBackdrop);
        }
    }
}

}  // namespace
