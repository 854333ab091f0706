// The progress dialog's look: its fixed size, frameless shape from the skin's picture, and the
// red bar; without the picture it keeps the bar.
#include "mouse/ui/vel_process_dialog.h"
#include "mouse/widgets/program_folder.h"

#include <QBitmap>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProcessDialog, FixedFramelessShapedByItsPictureWithTheRedBar) {
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    const QPixmap picture(QStringLiteral(MURION_DIR "/skin/process.png"));
    ASSERT_EQ(picture.size(), QSize(200, 50));
    VelProcessDialog dialog;
    EXPECT_EQ(dialog.minimumSize(), QSize(200, 50));
    EXPECT_EQ(dialog.maximumSize(), QSize(200, 50));
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog.mask(), QRegion(picture.mask()));
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(100, 25)));

    const QProgressBar* bar = dialog.progressBar();
    EXPECT_EQ(bar->parent(), &dialog);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(bar->isTextVisible());
    for (const char* part : {"2px solid grey", "#FFFFFF", "rgb(0, 0, 0)", "#FF0000", "20px"})
        EXPECT_TRUE(bar->styleSheet().contains(QLatin1String(part))) << part;
}

TEST(ProcessDialog, WithoutItsPictureItHasNoMaskButTheBar) {
    QTemporaryDir empty;
    setApplicationFolderPath(empty.path());
    VelProcessDialog dialog;
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    EXPECT_TRUE(dialog.mask().isEmpty());
    EXPECT_EQ(dialog.progressBar()->geometry(), QRect(0, 0, 200, 50));
}

}  // namespace
