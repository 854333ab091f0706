// Draws the skin pictures of the mouse program's pages: for the DPI page and the progress dialog
// the check-box indicators (unchecked, checked), the grooves of the X and Y bars and their
// handles, and the progress dialog's panel (200 x 50, with a transparent outside that gives the
// dialog its shape); the macro page's pictures (murion_skin_macro.cpp). Deterministic: no fonts.
// Usage: murion_skin_pages <skin folder>

#include "murion_skin_draw.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <cstdio>

namespace {

using skin::chamfered;
using skin::kLine;
using skin::kRed;
using skin::transparentImage;

// A bar's groove (331 x 9): a thin track in the bar's colour on a dark channel.
QImage groove(const QColor& colour) {
    QImage image = transparentImage(331, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1));
    p.setBrush(skin::kBody);
    p.drawRoundedRect(QRectF(0.5, 1.5, 330, 6), 3, 3);
    QLinearGradient track(0, 0, 331, 0);
    track.setColorAt(0, colour.darker(170));
    track.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(QRectF(2, 3.5, 327, 2), 1, 1);
    return image;
}

// A bar's handle (18 x 9): a chamfered tab in the handle's colour.
QImage handle(const QColor& colour) {
    QImage image = transparentImage(18, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(0, 0, 0, 9);
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.lighter(160), 1));
    p.setBrush(fill);
    p.drawPolygon(chamfered(QRectF(0.5, 0.5, 17, 8), 2.5));
    return image;
}

// The progress dialog's panel (200 x 50): a dark chamfered plate, fully transparent outside its
// hard edges so that the dialog's mask is exactly the plate.
QImage processPanel() {
    QImage image = transparentImage(200, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient shade(0, 0, 0, 50);
    shade.setColorAt(0, QColor(34, 35, 37));
    shade.setColorAt(1, QColor(16, 17, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(chamfered(QRectF(0, 0, 200, 50), 8));
    p.setPen(QPen(kRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(chamfered(QRectF(1, 1, 197, 47), 7));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <skin folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "murion_skin_pages: cannot create %s\n", argv[1]);
        return 1;
    }
    using skin::save;
    bool ok = save(skin::checkBox(false, 16), folder, "checkbox1-1.png");
    ok = save(skin::checkBox(true, 16), folder, "checkbox1-2.png") && ok;
    ok = save(groove(kRed), folder, "DPI_L_2.png") && ok;
    ok = save(groove(QColor(200, 200, 200)), folder, "DPI_R_1.png") && ok;
    ok = save(handle(kRed), folder, "slider-v.png") && ok;
    ok = save(handle(QColor(215, 215, 215)), folder, "slider-v2.png") && ok;
    ok = save(processPanel(), folder, "process.png") && ok;
    ok = skin::saveMacroPagePictures(folder) && ok;
    ok = skin::saveGunDialogPictures(folder) && ok;
    return ok ? 0 : 1;
}
