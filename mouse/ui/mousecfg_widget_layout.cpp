// The main window's layout pass and the current product's pictures and markers.
#include "mouse/device/settings_paths.h"
#include "mouse/ui/marker_tables.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/skin_pictures.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolTip>

#include <span>

namespace {

constexpr int kPictureSide = 300;
constexpr int kFrontMarkerFontPixelSize = 13;
constexpr int kLanguageMenuWidth = 105;
constexpr int kModeMenuWidth = 152;

// The product's picture file below the program folder ("/skin/mouse/" + product + suffix); empty
// for a name that would leave its folder.
QString productPicturePath(const char* folder, const QString& product, const char* suffix) {
    if (!isSafeFileName(product))
        return QString();
    return applicationFolderPath() + QLatin1String(folder) + product + QLatin1String(suffix);
}

// Shows the picture scaled into w x h (keeping its aspect ratio, or not); a picture that did not
// load leaves the label as it was. True when it loaded.
bool showPicture(QLabel* label, const QPixmap& picture, int w, int h, Qt::AspectRatioMode mode) {
    if (picture.isNull())
        return false;
    label->setPixmap(picture.scaled(w, h, mode, Qt::SmoothTransformation));
    return true;
}

QRect rectOf(const MarkerRect& r) {
    return QRect(r.x, r.y, r.w, r.h);
}

// A page that does not exist yet is skipped.
void setScaled(QWidget* widget, double factor, const MarkerRect& r) {
    if (widget)
        SetScaledGeometry(widget, factor, r.x, r.y, r.w, r.h);
}

// The wheel marker where the row puts it; a row that does not place it leaves it.
template <typename Place>
void placeWheel(QWidget* marker, const WheelMarker& wheel, Place place) {
    if (wheel.placement == WheelPlacement::NotPlaced)
        return;
    place(marker, wheel.placement == WheelPlacement::At ? wheel.rect : MarkerRect{});
}

}  // namespace

void MousecfgWidget::prefetchProductPictures() {
    const QString product = currentProductName();
    for (const char* suffix : {".png", "_Side.png"}) {
        const QString path = productPicturePath("/skin/mouse/", product, suffix);
        if (!path.isEmpty())
            m_ProductPicturePrefetches.try_emplace(path, path);
    }
}

QPixmap MousecfgWidget::productPicture(const QString& path) {
    if (path.isEmpty())
        return QPixmap();
    if (const auto held = m_ProductPictures.constFind(path); held != m_ProductPictures.constEnd())
        return *held;
    QPixmap picture;
    if (const auto prefetch = m_ProductPicturePrefetches.find(path);
        prefetch != m_ProductPicturePrefetches.end()) {
        picture = prefetch->second.take();
        m_ProductPicturePrefetches.erase(prefetch);
    } else {
        picture = QPixmap(path);
    }
    m_ProductPictures.insert(path, picture);
    return picture;
}

void MousecfgWidget::loadMouseImages() {
    // 1 - 3. The product's front picture at the scale, its side picture at the base size. The
    // pictures held are the current product's only.
    m_ProductPictures.clear();
    const QString product = currentProductName();
    const int side = scaledLength(kPictureSide, m_dScale);
    showPicture(m_pLblFrontPicture,
                productPicture(productPicturePath("/skin/mouse/", product, ".png")), side, side,
                Qt::KeepAspectRatio);
    showPicture(m_pLblSidePicture,
                productPicture(productPicturePath("/skin/mouse/", product, "_Side.png")),
                kPictureSide, kPictureSide, Qt::IgnoreAspectRatio);
    m_ProductPicturePrefetches.clear();

    // 4. Every marker hidden as an empty rectangle until the product's row places it.
    for (VelPushButton* marker : m_pFrontMarkers)
        marker->setGeometry(0, 0, 0, 0);
    for (VelPushButton* marker : m_pSideMarkers)
        marker->setGeometry(0, 0, 0, 0);
    m_pWheelUpMarker->setGeometry(0, 0, 0, 0);
    m_pWheelDownMarker->setGeometry(0, 0, 0, 0);

    // 5. Base rectangles as they are; the layout pass scales them.
    const MarkerRow* row = findMarkerBaseRow(product.toStdString());
    if (!row)
        return;
    const std::span<const MarkerRect> front = row->front();
    for (size_t i = 0; i < front.size(); ++i)
        m_pFrontMarkers[i]->setGeometry(rectOf(front[i]));
    const auto place = [](QWidget* w, const MarkerRect& r) { w->setGeometry(rectOf(r)); };
    placeWheel(m_pWheelUpMarker, row->wheelUp, place);
    placeWheel(m_pWheelDownMarker, row->wheelDown, place);
    m_pBtnFront->setGeometry(row->viewButtons ? rectOf(kFrontViewButtonRect) : QRect());
    m_pBtnSide->setGeometry(row->viewButtons ? rectOf(kSideViewButtonRect) : QRect());
}

void MousecfgWidget::applyWheelButtonSkins() {
    const bool set2 = wheelSet2AfterChange(currentProductName().toStdString());
    m_pWheelUpMarker->setPixmaps(wheelUpPictures(set2));
    m_pWheelDownMarker->setPixmaps(wheelDownPictures(set2));
}

void MousecfgWidget::layoutForScale() {
    const double factor = m_dScale;

    // 1. The pages.
    placePages();
    // 2. The window's own controls, scaled from their base rectangles.
    for (const auto& [widget, base] : m_PlacedControls)
        SetScaledGeometry(widget, factor, base.x(), base.y(), base.width(), base.height());
    if (!m_pLblFrontPicture)
        return;

    // 3. The product's front and side pictures at the scale.
    const QString product = currentProductName();
    const int side = scaledLength(kPictureSide, factor);
    showPicture(m_pLblFrontPicture,
                productPicture(productPicturePath("/skin/mouse/", product, ".png")), side, side,
                Qt::KeepAspectRatio);
    showPicture(m_pLblSidePicture,
                productPicture(productPicturePath("/skin/mouse/", product, "_Side.png")), side,
                side, Qt::KeepAspectRatio);

    // 4. Every marker holds an empty rectangle or one that its row sets again below.
    for (VelPushButton* marker : m_pFrontMarkers) {
        ScaleGeometry(marker, factor);
        marker->setFontPixelSize(kFrontMarkerFontPixelSize);
    }
    for (VelPushButton* marker : m_pSideMarkers)
        ScaleGeometry(marker, factor);
    ScaleGeometry(m_pWheelUpMarker, factor);
    ScaleGeometry(m_pWheelDownMarker, factor);

    // 5. The logo hidden; a row with a logo shows it again.
    m_pLblLogo->hide();

    // 6. The product's row.
    if (const MarkerRow* row = findMarkerLayoutRow(product.toStdString())) {
        const auto place = [factor](QWidget* w, const MarkerRect& r) { setScaled(w, factor, r); };
        const std::span<const MarkerRect> front = row->front();
        for (size_t i = 0; i < front.size(); ++i)
            place(m_pFrontMarkers[i], front[i]);
        const std::span<const MarkerRect> sideMarkers = row->side();
        for (size_t i = 0; i < sideMarkers.size(); ++i)
            place(m_pSideMarkers[i], sideMarkers[i]);
        placeWheel(m_pWheelUpMarker, row->wheelUp, place);
        placeWheel(m_pWheelDownMarker, row->wheelDown, place);
        place(m_pBtnFront, row->viewButtons ? kFrontViewButtonRect : MarkerRect{});
        place(m_pBtnSide, row->viewButtons ? kSideViewButtonRect : MarkerRect{});
        if (row->extras.shortRatePage) {
            place(m_pReportRate, kShortReportRatePageRect);
            place(m_pLiftOff, kLiftOffPageRect);
        }
        if (row->extras.logoWidth != 0) {
            place(m_pLblVersion, kLogoVersionRect);
            place(m_pLblLogo, kLogoLabelRect);
            if (showPicture(m_pLblLogo, productPicturePath("/skin/logo/", product, ".png"),
                            scaledLength(row->extras.logoWidth, factor),
                            scaledLength(row->extras.logoHeight, factor), Qt::KeepAspectRatio))
                m_pLblLogo->show();
        }
    }

    // 7. The menus' widths and their entries' fonts.
    m_pLanguageMenu->setFixedWidth(scaledLength(kLanguageMenuWidth, factor));
    for (VelAction* action : m_pLanguageActions)
        action->ApplyFont();
    m_pModeMenu->setFixedWidth(scaledLength(kModeMenuWidth, factor));
    for (VelAction* action : m_pModeActions) {
        if (action)
            action->ApplyFont();
    }
    m_pProfileFileMenu->setFixedWidth(scaledLength(kModeMenuWidth, factor));
    for (QAction* action : m_pProfileFileMenu->actions()) {
        if (auto* entry = dynamic_cast<VelAction*>(action))
            entry->ApplyFont();
    }

    // 8. The configured font at the scale for tooltips and the profile-name edit.
    const ConfiguredFontInfo configured = configuredFont();
    const QFont font =
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), factor));
    QToolTip::setFont(font);
    m_pEditProfileName->setFont(font);
}
