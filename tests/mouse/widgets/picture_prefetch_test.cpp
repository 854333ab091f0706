#include "mouse/widgets/picture_prefetch.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Random colours; alpha as the row asks: see-through corners (the window backgrounds), every
// pixel opaque in a picture with an alpha channel, or no alpha channel at all.
enum class Alpha { Ragged, AllOpaque, None };

QImage picture(Alpha alpha) {
    QRandomGenerator random(58);
    QImage image(97, 61, alpha == Alpha::None ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int a = 255;
            if (alpha == Alpha::Ragged)
                a = (x < 10 && y < 10) ? 0 : int(random.bounded(256));
            image.setPixel(x, y,
                           qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                 int(random.bounded(256)), a));
        }
    }
    return image;
}

// The picture is the one QPixmap(path) gives, in its format, pixel for pixel.
void expectSameAsPixmapOfFile(const QString& path) {
    const QImage expected = QPixmap(path).toImage();
    PicturePrefetch prefetch(path);
    const QPixmap taken = prefetch.take();
    const QImage actual = taken.toImage();
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_EQ(taken.hasAlpha(), QPixmap(path).hasAlpha());
    EXPECT_EQ(actual, expected);
}

TEST(PicturePrefetch, TakesThePictureOfTheFileAsAPixmapOfItHoldsIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* name;
        Alpha alpha;
    } cases[] = {{"ragged.png", Alpha::Ragged},
                 {"opaque-with-alpha.png", Alpha::AllOpaque},
                 {"no-alpha.png", Alpha::None},
                 {"no-alpha.bmp", Alpha::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QLatin1String(c.name));
        ASSERT_TRUE(picture(c.alpha).save(path));
        expectSameAsPixmapOfFile(path);
    }
}

TEST(PicturePrefetch, AFileThatDoesNotLoadGivesANullPicture) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    EXPECT_TRUE(PicturePrefetch(missing).take().isNull());
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not a picture");
    file.close();
    EXPECT_TRUE(PicturePrefetch(broken).take().isNull());
    // Nor is a picture beside a missing file taken for it, as a pixmap of the path does not.
    ASSERT_TRUE(picture(Alpha::None).save(missing + QStringLiteral(".bmp")));
    ASSERT_TRUE(QPixmap(missing).isNull());
    EXPECT_TRUE(PicturePrefetch(missing).take().isNull());
}

TEST(PicturePrefetch, ThePicturesOfTheProgramFolderComeAsTheirPixmaps) {
    for (const char* name : {"cfgMainback.png", "cfgMainback_2.png", "tabbutton-1.png"}) {
        SCOPED_TRACE(name);
        expectSameAsPixmapOfFile(QStringLiteral(MURION_DIR "/skin/") + QLatin1String(name));
    }
}

}  // namespace
