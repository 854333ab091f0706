#include "mouse/widgets/window_shape.h"

#include <QBitmap>
#include <QPixmap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The region Qt makes of the picture's mask, as the windows were shaped before.
QRegion maskRegion(const QImage& picture) {
    return QRegion(QPixmap::fromImage(picture).mask());
}

bool samePixels(const QRegion& a, const QRegion& b) {
    return (a ^ b).isEmpty();
}

// Random alpha (a quarter fully transparent, some of the rest nearly so), a band of rows that
// repeat one pattern, and opaque columns at the edges.
QImage raggedPicture() {
    QRandomGenerator random(58);
    QImage picture(123, 77, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int alpha = random.bounded(4) == 0 ? 0 : int(random.bounded(256));
            if (alpha > 0 && random.bounded(8) == 0)
                alpha = 1;
            if (y >= 30 && y < 45)
                alpha = x % 9 < 4 ? 0 : 200;
            if (x == 0 || x == picture.width() - 1)
                alpha = 255;
            picture.setPixel(x, y, qRgba(int(random.bounded(256)), 40, 90, alpha));
        }
    }
    return picture;
}

TEST(WindowShape, OpaqueRegionHoldsThePixelsOfTheMaskInEveryFormat) {
    const QImage ragged = raggedPicture();
    const QImage::Format formats[] = {
        QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888,
        QImage::Format_ARGB4444_Premultiplied, QImage::Format_Indexed8};
    for (const QImage::Format format : formats) {
        const QImage picture = ragged.convertToFormat(format);
        const QRegion region = opaqueRegion(picture);
        EXPECT_TRUE(samePixels(region, maskRegion(picture))) << "format " << int(format);
        EXPECT_EQ(region.boundingRect(), picture.rect()) << "format " << int(format);
    }
}

TEST(WindowShape, OpaqueRegionOfTheProgramsBackgrounds) {
    for (const char* name : {"cfgMainback.png", "cfgMainback_2.png", "cfgMainback_3.png"}) {
        const QImage picture(QStringLiteral(MURION_DIR "/skin/") + QLatin1String(name));
        ASSERT_FALSE(picture.isNull()) << name;
        ASSERT_TRUE(picture.hasAlphaChannel()) << name;
        const QRegion region = opaqueRegion(picture);
        EXPECT_TRUE(samePixels(region, maskRegion(picture))) << name;
        EXPECT_FALSE(region.contains(QPoint(0, 0))) << name;
    }
}

TEST(WindowShape, PlainPicturesGiveTheirRectangleOrNothing) {
    QImage opaque(40, 20, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    EXPECT_EQ(opaqueRegion(opaque), QRegion(0, 0, 40, 20));

    QImage clear(40, 20, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(opaqueRegion(clear).isEmpty());

    EXPECT_TRUE(opaqueRegion(QImage()).isEmpty());

    // One pixel of the faintest alpha in each corner: each is in the shape.
    clear.setPixel(0, 0, qRgba(0, 0, 0, 1));
    clear.setPixel(39, 19, qRgba(0, 0, 0, 1));
    EXPECT_EQ(opaqueRegion(clear), QRegion(0, 0, 1, 1) + QRegion(39, 19, 1, 1));
}

}  // namespace
