// Pictures of every tab and dialog at the scale of the screen's DPI, written to the build tree
// for review: each at its scaled size, shaped by its picture's mask where it has one, and not
// blank.
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_gun_edit_dialog.h"
#include "mouse/editors/vel_gunset_dialog.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/ui/vel_process_dialog.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QDir>
#include <QImage>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

class ScreenshotTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        dpi_ = qRound(screen->logicalDotsPerInch());
        scale_ = uiScaleFactorOfStep(uiScaleStepForDpi(screen->logicalDotsPerInch()));
        SetScaleFactor(scale_);
        folder_ = QStringLiteral(SCREENSHOT_DIR "/%1dpi").arg(dpi_);
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    // Grabs the widget to <name>.png and checks it: the base size scaled (or as it stands
    // unscaled), a mask that cuts the picture's outside away, and a picture that is not blank.
    void shoot(QWidget& widget, const QString& name, QSize base, bool scales, bool masked) {
        SCOPED_TRACE(name.toStdString());
        const QSize expected =
            scales ? QSize(scaledLength(base.width(), scale_), scaledLength(base.height(), scale_))
                   : base;
        EXPECT_EQ(widget.size(), expected);
        const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder_ + QLatin1Char('/') + name + QStringLiteral(".png")));
        if (masked) {
            const QRegion mask = widget.mask();
            EXPECT_FALSE(mask.isEmpty()) << "no mask";
            EXPECT_NE(mask, QRegion(widget.rect())) << "the mask cuts nothing away";
            EXPECT_TRUE(widget.rect().contains(mask.boundingRect()));
            EXPECT_GT(mask.boundingRect().width() * 2, widget.width()) << "the mask is a scrap";
        }
        QImage blank(picture.size(), QImage::Format_RGB32);
        blank.fill(picture.pixel(0, 0));
        EXPECT_NE(picture, blank) << "a blank picture";
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 64; y += 3) {
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        }
        EXPECT_GE(colours.size(), 8) << "hardly anything drawn";
    }

    int dpi_ = 96;
    double scale_ = 1.0;
    QString folder_;
};

TEST_F(ScreenshotTest, EveryTabOfTheMainWindow) {
    auto mouse = plugProduct("KADRIX");  // a product with a side view
    MousecfgWidget& w = makeWindow();
    w.show();
    const QSize base(999, 640);
    shoot(w, QStringLiteral("lighting"), base, true, true);
    w.m_pBtnTabs[1]->click();
    w.m_pBtnFront->click();
    shoot(w, QStringLiteral("customize_front"), base, true, true);
    w.m_pBtnSide->click();
    shoot(w, QStringLiteral("customize_side"), base, true, true);
    w.m_pBtnTabs[2]->click();
    shoot(w, QStringLiteral("dpi"), base, true, true);
    w.m_pBtnTabs[3]->click();
    for (VelPushButton* b : {w.m_pMacroDialog->m_pBtnNew, w.m_pMacroDialog->m_pBtnMouseAction})
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    ASSERT_TRUE(w.m_pMacroDialog->m_pCommandTree->isVisible());
    shoot(w, QStringLiteral("macro_tree"), base, true, true);
}

TEST_F(ScreenshotTest, EveryDialog) {
    auto mouse = plugProduct("KADRIX");
    MousecfgWidget& w = makeWindow();
    w.show();
    const QSize box(478, 309);
    const auto show = [](QWidget& dialog) {
        dialog.show();
        QApplication::processEvents();
    };
    {
        VelMessageBox question(kMessageBoxQuestion, QStringLiteral("ZARVEX"),
                               QStringLiteral("DELETE"), QStringLiteral("Delete this profile?"), &w,
                               false);
        show(question);
        shoot(question, QStringLiteral("box"), box, true, true);
    }
    {
        VelMessageBox notice(kMessageBoxNotice, QStringLiteral("ZARVEX"), QString(),
                             QStringLiteral("NO MOUSE DETECTED!"), &w, false);
        show(notice);
        shoot(notice, QStringLiteral("notice"), box, true, true);
    }
    {
        VelProcessDialog progress(&w);
        progress.progressBar()->setValue(50);  // as the senders' reports show it
        show(progress);
        shoot(progress, QStringLiteral("progress"), QSize(200, 50), false, true);
    }
    {
        VelMacroSelect picker(QStringLiteral("Macro Manager"), QStringLiteral("MACRO"), QString(),
                              1, 0, &w, Qt::FramelessWindowHint);
        show(picker);
        shoot(picker, QStringLiteral("picker"), box, true, true);
    }
    {
        VelGunsetDialog gunSet(&w, scale_, Qt::FramelessWindowHint);
        show(gunSet);
        shoot(gunSet, QStringLiteral("gun_set"), QSize(619, 400), true, true);
    }
    {
        VelGunEditDialog gunEdit(3, 10, &w, scale_, Qt::FramelessWindowHint);
        show(gunEdit);
        shoot(gunEdit, QStringLiteral("gun_edit"), QSize(619, 400), true, true);
    }
}

}  // namespace
