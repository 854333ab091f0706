#include "mouse/editors/gun_dialog_parts.h"

#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"

#include <QBitmap>
#include <QDialog>
#include <QPalette>
#include <QToolButton>

namespace {

const char kButtonStyle[] =
    "QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255); "
    "border-radius: 3px; border: 1px red; border-style: outset;}";

QFont scaledConfiguredFont(double scale) {
    const ConfiguredFontInfo configured = configuredFont();
    return fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), scale));
}

}  // namespace

QPixmap shapeGunDialog(QDialog& dialog, double scale) {
    dialog.setFixedSize(scaledLength(kGunDialogWidth, scale),
                        scaledLength(kGunDialogHeight, scale));
    dialog.setAttribute(Qt::WA_TranslucentBackground);
    const QPixmap background(skinPicturePath(QStringLiteral("dlg_gun.png")));
    if (background.isNull())
        return {};
    QPixmap scaled =
        background.scaled(dialog.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (background.hasAlpha())
        dialog.setMask(
            background.scaled(dialog.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation).mask());
    return scaled;
}

VelLabel* makeGunDialogLabel(const QString& text, const QRect& base, double scale,
                             QWidget* parent) {
    auto* label = new VelLabel(text, parent);
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setWordWrap(true);
    label->m_iAlignment = Qt::AlignCenter;
    label->setGeometry(scaledLength(base.x(), scale), scaledLength(base.y(), scale),
                       scaledLength(base.width(), scale), scaledLength(base.height(), scale));
    return label;
}

QToolButton* makeGunDialogButton(const QString& objectName, const QString& text, int x, int y,
                                 double scale, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    button->setText(text);
    button->setFixedSize(scaledLength(100, scale), scaledLength(30, scale));
    button->move(scaledLength(x, scale), scaledLength(y, scale));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(scaledConfiguredFont(scale));
    return button;
}
