// The recoil and move-row editors' pictures: their shaped background, the bullet strip, the
// bullet marker and the BULLETS chooser.
#include "murion_skin_draw.h"

#include <QPainterPath>

namespace skin {

namespace {

// 619 x 400, transparent outside its chamfered outline (the dialogs take their shape from it).
QImage gunDialogPanel() {
    QImage image = transparentImage(619, 400);
    QPainter p(&image);
    const QPolygonF outline = chamfered(QRectF(0, 0, 619, 400), 20);
    QLinearGradient shade(0, 0, 0, 400);
    shade.setColorAt(0, QColor(34, 35, 37));
    shade.setColorAt(1, QColor(16, 17, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(outline);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(20, 62), QPointF(599, 62));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(70, 72, 75), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(chamfered(QRectF(1, 1, 616, 397), 19));
    return image;
}

// The strip the bullets sit on (437 x 11, stretched).
QImage bulletStrip() {
    QImage image = transparentImage(437, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1));
    p.setBrush(QColor(18, 19, 20));
    p.drawRoundedRect(QRectF(0.5, 0.5, 436, 10), 5, 5);
    p.setPen(QPen(kRed, 1));
    p.drawLine(QPointF(6, 5.5), QPointF(431, 5.5));
    return image;
}

// One bullet standing upright (9 x 39).
QImage bulletMarker() {
    QImage image = transparentImage(9, 39);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    QLinearGradient brass(0, 0, 9, 0);
    brass.setColorAt(0, QColor(150, 110, 40));
    brass.setColorAt(0.5, QColor(230, 190, 100));
    brass.setColorAt(1, QColor(140, 100, 35));
    p.setBrush(brass);
    p.drawRect(QRectF(0.5, 12, 8, 27));
    p.setBrush(QColor(190, 120, 70));
    QPainterPath tip;
    tip.moveTo(0.5, 12);
    tip.cubicTo(0.5, 4, 4.5, 0, 4.5, 0);
    tip.cubicTo(4.5, 0, 8.5, 4, 8.5, 12);
    tip.closeSubpath();
    p.drawPath(tip);
    return image;
}

}  // namespace

bool saveGunDialogPictures(const QString& folder) {
    bool ok = save(gunDialogPanel(), folder, "dlg_gun.png");
    ok = save(bulletStrip(), folder, "gunset_slider.png") && ok;
    ok = save(bulletMarker(), folder, "gunset_bullet.png") && ok;
    ok = save(dropDownField(70), folder, "bulletsel.png") && ok;
    return ok;
}

}  // namespace skin
