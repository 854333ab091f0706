// The main window's per-product layout, pictures and wheel-marker pictures.
#include "mouse/device/config_ini.h"
#include "mouse/ui/marker_tables.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr QRect kEmpty(0, 0, 0, 0);
// The report-rate page and the version label of a product without lift-off page or logo.
constexpr QRect kRatePage(746, 75, 199, 466), kVersion(807, 594, 140, 20);

QRect scaled(int x, int y, int w, int h, double f) {
    return QRect(scaledLength(x, f), scaledLength(y, f), scaledLength(w, f), scaledLength(h, f));
}

// Switches the window to another product and scale, as a change of the current mouse does.
void showProduct(MousecfgWidget& w, const char* product, double factor) {
    saveCurrentProductName(QString::fromUtf8(product));
    w.m_dScale = factor;
    SetScaleFactor(factor);
    w.loadMouseImages();
    w.layoutForScale();
}

std::map<QString, QRect> geometries(const MousecfgWidget& w) {
    std::map<QString, QRect> all;
    for (const QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        all[child->objectName()] = child->geometry();
    return all;
}

int placedCount(const std::array<VelPushButton*, 20>& markers) {
    int placed = 0;
    for (const VelPushButton* m : markers)
        placed += !m->geometry().isEmpty();
    return placed;
}

QImage pictureOf(const QString& name) {
    return QPixmap(kProgramFolder + QStringLiteral("/skin/") + name).toImage();
}

TEST_F(MainWindowTest, EachProductRowPlacesItsMarkersButtonsPagesAndLogo) {
    // Each row names what differs from a product without side view, lift-off page or logo.
    struct Case {
        const char* product;
        double factor = 1.0;
        std::vector<QRect> front;  // the first front markers
        int frontPlaced = 0, sidePlaced = 0;
        QRect sideFirst = kEmpty, wheelUp = kEmpty, wheelDown = kEmpty, frontButton = kEmpty,
              sideButton = kEmpty, reportRate = kRatePage, liftOff = kEmpty, version = kVersion;
        bool logo = false;
    };
    const Case cases[] = {
        {.product = "X418",
         .front = {{572, 94, 23, 23},
                   {643, 94, 23, 23},
                   {607, 112, 23, 23},
                   {546, 121, 23, 23},
                   {545, 169, 23, 23},
                   {549, 202, 23, 23},
                   {607, 156, 23, 23},
                   {607, 179, 23, 23}},
         .frontPlaced = 8,
         .wheelUp = {608, 91, 21, 21},
         .wheelDown = {608, 135, 21, 21}},
        {.product = "ZORLAK2",
         .factor = 1.25,
         .front = {{713, 143, 27, 27}},
         .frontPlaced = 10,
         .wheelUp = scaled(604, 80, 20, 20, 1.25),
         .wheelDown = scaled(604, 122, 20, 20, 1.25),
         .reportRate = scaled(746, 75, 199, 466, 1.25),
         .version = scaled(807, 594, 140, 20, 1.25)},
        {.product = "6452",
         .front = {{522, 231, 23, 23}},
         .frontPlaced = 7,
         .wheelUp = {505, 207, 21, 21},
         .wheelDown = {546, 161, 21, 21},
         .reportRate = {746, 75, 199, 230},
         .liftOff = {746, 308, 199, 232},
         .version = {69, 568, 140, 20},
         .logo = true},
        {.product = "6431",
         .front = {{580, 79, 23, 23}},
         .frontPlaced = 9,
         .wheelUp = {615, 78, 21, 21},
         .wheelDown = {615, 122, 21, 20}},
        {.product = "6120_3389",
         .front = {{573, 91, 25, 25}},
         .frontPlaced = 6,
         .frontButton = {530, 321, 96, 20},
         .sideButton = {631, 321, 96, 20}},
        {.product = "NORVAK2",
         .front = {{577, 81, 23, 23}},
         .frontPlaced = 8,
         .sidePlaced = 5,
         .sideFirst = {617, 151, 23, 23},
         .wheelUp = {613, 72, 21, 21},
         .wheelDown = {613, 116, 21, 21},
         .frontButton = {530, 321, 96, 20},
         .sideButton = {631, 321, 96, 20}},
        {.product = "MYSTERY 1",
         .frontButton = {500, 321, 96, 20},
         .sideButton = {631, 321, 96, 20}},
    };
    MousecfgWidget& w = makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        showProduct(w, c.product, c.factor);
        for (size_t i = 0; i < c.front.size(); ++i)
            EXPECT_EQ(w.m_pFrontMarkers[i]->geometry(), c.front[i]) << "front marker " << i + 1;
        EXPECT_EQ(placedCount(w.m_pFrontMarkers), c.frontPlaced);
        EXPECT_EQ(placedCount(w.m_pSideMarkers), c.sidePlaced);
        EXPECT_EQ(w.m_pSideMarkers[0]->geometry(), c.sideFirst);
        EXPECT_EQ(w.m_pWheelUpMarker->geometry(), c.wheelUp);
        EXPECT_EQ(w.m_pWheelDownMarker->geometry(), c.wheelDown);
        EXPECT_EQ(w.m_pBtnFront->geometry(), c.frontButton);
        EXPECT_EQ(w.m_pBtnSide->geometry(), c.sideButton);
        EXPECT_EQ(w.m_pReportRate->geometry(), c.reportRate);
        EXPECT_EQ(w.m_pLiftOff->geometry(), c.liftOff);
        EXPECT_EQ(w.m_pLblVersion->geometry(), c.version);
        EXPECT_EQ(w.m_pLblLogo->isHidden(), !c.logo);
        if (c.logo) {
            EXPECT_EQ(w.m_pLblLogo->geometry(), QRect(727, 560, 220, 58));
            EXPECT_EQ(w.m_pLblLogo->pixmap(Qt::ReturnByValue).size(), QSize(199, 45));
        }
        EXPECT_EQ(w.m_pFrontMarkers[0]->captionFont().pixelSize(), scaledLength(13, c.factor));

        // A second pass puts everything where the first one did.
        const auto once = geometries(w);
        w.layoutForScale();
        EXPECT_EQ(geometries(w), once);
    }
}

TEST_F(MainWindowTest, ControlsAndMenusFollowTheScaleAndTheConfiguredFont) {
    MousecfgWidget& w = makeWindow();
    showProduct(w, "X418", 1.5);
    EXPECT_EQ(w.m_pBtnTabs[3]->geometry(), scaled(69, 268 + 34 * 3, 154, 29, 1.5));
    EXPECT_EQ(w.m_pEditProfileName->geometry(), scaled(68, 479, 134, 22, 1.5));
    EXPECT_EQ(w.m_pBtnMouseSelect->geometry(), scaled(670, 33, 100, 20, 1.5));
    EXPECT_EQ(w.m_pColorWindow->geometry(), scaled(285, 342, 664, 199, 1.5));
    EXPECT_EQ(w.m_pLanguageMenu->width(), 157);
    EXPECT_EQ(w.m_pModeMenu->width(), 228);
    EXPECT_EQ(w.m_pProfileFileMenu->width(), 228);
    EXPECT_EQ(w.m_pEditProfileName->font().pixelSize(), 18);  // FONT_SIZE_0 12 x 1.5
    EXPECT_EQ(QToolTip::font().pixelSize(), 18);
    EXPECT_EQ(w.m_pModeActions[4]->font().pixelSize(), 18);
    EXPECT_EQ(w.m_pLanguageActions[2]->font().pixelSize(), 18);

    // Without a size key the edit keeps its default size.
    QSettings(rootConfigPath(), QSettings::IniFormat)
        .remove(QStringLiteral("FONT_LIST/FONT_SIZE_0"));
    const int defaultSize = QFont().pixelSize();
    w.layoutForScale();
    EXPECT_EQ(w.m_pEditProfileName->font().pixelSize(), defaultSize);
}

TEST_F(MainWindowTest, PicturesLoadUnscaledMarkersThatTheLayoutPassScales) {
    MousecfgWidget& w = makeWindow();
    saveCurrentProductName(QStringLiteral("NORVAK2"));
    w.m_dScale = 1.5;
    SetScaleFactor(1.5);
    w.loadMouseImages();
    EXPECT_EQ(w.m_pLblSidePicture->pixmap(Qt::ReturnByValue).size(), QSize(300, 300));
    EXPECT_EQ(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).size(), QSize(450, 450));
    w.layoutForScale();
    EXPECT_EQ(w.m_pLblSidePicture->pixmap(Qt::ReturnByValue).size(), QSize(450, 450));
    EXPECT_EQ(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).size(), QSize(450, 450));

    // A base row: its markers at their base rectangles until the pass scales the layout row's.
    saveCurrentProductName(QStringLiteral("STRELOK"));
    w.loadMouseImages();
    EXPECT_EQ(w.m_pFrontMarkers[0]->geometry(), QRect(568, 93, 25, 25));
    EXPECT_EQ(w.m_pWheelUpMarker->geometry(), QRect(601, 81, 25, 25));
    EXPECT_EQ(w.m_pBtnFront->geometry(), kEmpty);
    EXPECT_EQ(placedCount(w.m_pSideMarkers), 0) << "NORVAK2's side markers are emptied";
    w.layoutForScale();
    EXPECT_EQ(w.m_pFrontMarkers[0]->geometry(), scaled(568, 85, 25, 25, 1.5));

    // No base row: every marker empty, the view buttons where they were.
    saveCurrentProductName(QStringLiteral("X418"));
    w.m_pBtnFront->setGeometry(1, 2, 3, 4);
    w.loadMouseImages();
    EXPECT_EQ(placedCount(w.m_pFrontMarkers), 0);
    EXPECT_EQ(w.m_pWheelUpMarker->geometry(), kEmpty);
    EXPECT_EQ(w.m_pWheelDownMarker->geometry(), kEmpty);
    EXPECT_EQ(w.m_pBtnFront->geometry(), QRect(1, 2, 3, 4));

    // The file is named after the product exactly, space included.
    saveCurrentProductName(QStringLiteral("6442 3389"));
    w.m_pLblFrontPicture->clear();
    w.loadMouseImages();
    EXPECT_FALSE(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).isNull());

    // A product without pictures, or whose name would leave the picture folder, keeps the
    // pictures shown before.
    const qint64 shown = w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).cacheKey();
    for (const char* product : {"MYSTERY 1", "../mouse/X418", "X418/.."}) {
        saveCurrentProductName(QString::fromUtf8(product));
        w.loadMouseImages();
        w.layoutForScale();
        EXPECT_EQ(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).cacheKey(), shown) << product;
    }
}

TEST_F(MainWindowTest, NothingIsShownForAProductWhosePicturesAreMissing) {
    const QString folder = settingsRootPath() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/skin")));
    MousecfgServices s = services();
    s.programFolder = folder;
    MousecfgWidget& w = makeWindow(std::move(s));
    showProduct(w, "6452", 1.0);
    EXPECT_TRUE(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(w.m_pLblLogo->isHidden());
    EXPECT_EQ(w.m_pLblVersion->geometry(), QRect(69, 568, 140, 20));
    EXPECT_EQ(w.m_pFrontMarkers[0]->geometry(), QRect(522, 231, 23, 23));
}

TEST_F(MainWindowTest, WheelMarkersTakeTheirPictureSetAtConstructionAndAfterAChange) {
    // Front marker 0 is the chosen one from the start: the wheel markers show their second
    // picture.
    const QImage set1 = pictureOf("btn_up1.png"), set2 = pictureOf("btn_up3.png");
    const QImage down1 = pictureOf("btn_down1.png"), down2 = pictureOf("btn_down3.png");
    ASSERT_NE(set1, set2);
    struct Case {
        const char* product;
        bool pluggable;  // the window can be built with it
        bool set2AtConstruction, set2AfterChange;
    };
    const Case cases[] = {
        {"6241-G", true, true, false},     {"TEST", true, false, false},
        {"X418", true, true, true},        {"SKARN", false, false, true},
        {"SKARN FPS", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        std::shared_ptr<simmouse::Device> mouse;
        if (c.pluggable)
            mouse = plugProduct(c.product);
        MousecfgWidget& w = makeWindow();
        if (c.pluggable) {
            EXPECT_EQ(w.m_pWheelUpMarker->currentPixmap()->toImage(),
                      c.set2AtConstruction ? set2 : set1);
        }
        saveCurrentProductName(QString::fromUtf8(c.product));
        w.applyWheelButtonSkins();
        EXPECT_EQ(w.m_pWheelUpMarker->currentPixmap()->toImage(), c.set2AfterChange ? set2 : set1);
        EXPECT_EQ(w.m_pWheelDownMarker->currentPixmap()->toImage(),
                  c.set2AfterChange ? down2 : down1);
        window_.reset();
        if (mouse)
            simmouse::unplug(mouse);
    }
}

TEST_F(MainWindowTest, TheFirstMouseToArriveGetsItsPicturesLayoutAndModeEntries) {
    MousecfgWidget& w = makeWindow();
    EXPECT_EQ(w.modeEntryCount(), 5);
    auto mouse = plugProduct("6247 3325");
    for (const HidCollectionRecord& r : mouseRecords(*mouse))
        notifier_->arrive(r);
    ASSERT_TRUE(runSteps({{[&] { return w.deviceConnected == 1; }, nullptr}}));
    EXPECT_EQ(w.m_pModeMenu->actions().size(), 3);
    EXPECT_EQ(w.m_pFrontMarkers[0]->geometry(), QRect(570, 90, 23, 23));
    // The second set; front marker 0 is the chosen one, so the wheel marker shows its second
    // picture.
    EXPECT_EQ(w.m_pWheelUpMarker->currentPixmap()->toImage(), pictureOf("btn_up3.png"));
    EXPECT_FALSE(w.m_pFrontMarkers[0]->pressedFlag());
    EXPECT_FALSE(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 1"));
}

// The generated front pictures: every product of the layout table has one, and each of its
// front and wheel markers sits on the drawn body.
TEST(MousePictures, EveryProductHasAFrontPictureUnderItsMarkers) {
    int products = 0;
    for (const MarkerRow& row : MarkerLayoutTable) {
        for (std::string_view name : row.names()) {
            ++products;
            const QString product = QString::fromUtf8(name.data(), int(name.size()));
            const QImage picture(kProgramFolder + "/skin/mouse/" + product + ".png");
            ASSERT_FALSE(picture.isNull()) << product.toStdString();
            const double scale = picture.width() / 300.0;
            const auto onBody = [&](const MarkerRect& r) {
                const QPoint centre(int((r.x + r.w / 2.0 - 467.5) * scale),
                                    int((r.y + r.h / 2.0 - 37) * scale));
                return picture.pixelColor(centre).alpha() == 255;
            };
            for (const MarkerRect& r : row.front())
                EXPECT_TRUE(onBody(r))
                    << product.toStdString() << " marker at " << r.x << "," << r.y;
            if (row.wheelUp.placement == WheelPlacement::At) {
                EXPECT_TRUE(onBody(row.wheelUp.rect)) << product.toStdString();
            }
            const QString side = kProgramFolder + "/skin/mouse/" + product + "_Side.png";
            EXPECT_EQ(QFile::exists(side), row.viewButtons) << product.toStdString();
            for (const MarkerRect& r : row.side())
                EXPECT_EQ(QImage(side)
                              .pixelColor(int((r.x + r.w / 2.0 - 467.5) * scale),
                                          int((r.y + r.h / 2.0 - 37) * scale))
                              .alpha(),
                          255);
            const QString logo = kProgramFolder + "/skin/logo/" + product + ".png";
            EXPECT_EQ(QFile::exists(logo), row.extras.logoWidth != 0) << product.toStdString();
        }
    }
    EXPECT_EQ(products, 55);
}

// The label shows rows 19 to 281 of a picture's 300 x 300 square: every mouse, its shadow
// included, lies inside them with a margin, so that none is cut flat at the top or bottom.
TEST(MousePictures, EveryMouseLiesInsideTheShownPartWithAMargin) {
    const QString folder = kProgramFolder + "/skin/mouse/";
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QImage picture = QImage(folder + file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        const double scale = picture.width() / 300.0;
        const int shownTop = int(std::ceil((19 + 3) * scale));
        const int shownBottom = int((281 - 3) * scale);
        int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        EXPECT_GE(top, shownTop);
        EXPECT_LE(bottom, shownBottom);
        EXPECT_GE(left, int(3 * scale));
        EXPECT_LE(right, picture.width() - 1 - int(3 * scale));
    }
}

}  // namespace
