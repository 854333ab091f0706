// The move-row editor and the recoil pattern editor on a real X server: each a 619 x 400 window
// shaped by the recoil dialog picture, its transparent outside showing what lies below.
#include "mouse/editors/vel_gun_edit_dialog.h"
#include "mouse/editors/vel_gunset_dialog.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWaitMs = 60000;
const QRgb kBackdrop = qRgb(0x20, 0xC0, 0x40);
const QSize kDialog(619, 400);

struct Shown {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

class GunDialogOnX : public ::testing::TestWithParam<Shown> {};

TEST_P(GunDialogOnX, IsTheRecoilPictureWithItsOutsideCutAway) {
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    SetScaleFactor(1.0);
    const QImage picture = QImage(QStringLiteral(MURION_DIR "/skin/dlg_gun.png"))
                               .scaled(kDialog, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_FALSE(picture.isNull());

    QWidget backdrop;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kBackdrop));
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setWindowFlags(Qt::FramelessWindowHint);
    const QRect area(0, 0, 900, 700);
    backdrop.setGeometry(area);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    const QImage before = grabUntil(
        [&](const QImage& s) { return boundsOfColour(s, area, kBackdrop) == area; }, kWaitMs);
    ASSERT_EQ(boundsOfColour(before, area, kBackdrop), area);

    const std::unique_ptr<QDialog> dialog = GetParam().make();
    dialog->move(140, 150);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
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
        grabUntil([&](const QImage& s) { return changed(s).size() == picture.size(); }, kWaitMs);
    shot.save(QStringLiteral(MURION_TEST_OUTPUT "/murion_%1.png").arg(GetParam().name));
    const QRect shown = changed(shot);
    ASSERT_EQ(shown.size(), kDialog) << "the drawn part is not the picture's size";
    const auto tops = xViewableTopLevels();
    EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [](const std::array<int, 4>& w) {
        return w[2] == kDialog.width() && w[3] == kDialog.height();
    })) << "no 619 x 400 window";

    int outside = 0, outsideShown = 0, inside = 0, insideDrawn = 0;
    for (int y = 0; y < kDialog.height(); ++y) {
        for (int x = 0; x < kDialog.width(); ++x) {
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
    EXPECT_GT(outside, 0) << "the picture has a transparent outside";
    EXPECT_EQ(outsideShown, outside) << "the dialog covers what its shape cuts away";
    EXPECT_GT(insideDrawn, inside * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(BothEditors, GunDialogOnX,
                         ::testing::Values(Shown{"gun_edit",
                                                 [] {
                                                     return std::make_unique<VelGunEditDialog>(
                                                         2, 30, nullptr, 1.0,
                                                         Qt::FramelessWindowHint);
                                                 }},
                                           Shown{"gunset",
                                                 [] {
                                                     return std::make_unique<VelGunsetDialog>(
                                                         nullptr, 1.0, Qt::FramelessWindowHint);
                                                 }}),
                         [](const ::testing::TestParamInfo<Shown>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
