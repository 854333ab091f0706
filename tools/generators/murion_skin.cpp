// Draws the mouse program's skin pictures: the main window backgrounds of scale steps 0 to 2
// (rendered at each size from the same drawing, with a transparent outside that gives the
// window its shape), the tab button states, the message box panel and its warning sign, the
// program icon, the main window's buttons and markers, and every product's pictures and logo.
// Deterministic: no fonts, every letter is drawn from strokes.
// With an icon folder it also writes the icon as the desktop's icon theme holds it:
// <icon folder>/48x48/apps/murion.png and 256x256/apps/murion.png.
// Usage: murion_skin <skin folder> [<icon folder>]

#include "murion_skin_draw.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

namespace {

using namespace skin;

// The main window's background on its 999 x 640 base canvas, drawn at `scale`.
QImage mainBackground(qreal scale) {
    const int w = static_cast<int>(999 * scale), h = static_cast<int>(640 * scale);
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);

    // The body: its outline has hard edges, so the window shape is exactly the opaque part.
    const QPolygonF body = chamfered(QRectF(0, 0, 999, 640), 22);
    QLinearGradient shade(0, 0, 0, 640);
    shade.setColorAt(0, QColor(28, 29, 31));
    shade.setColorAt(0.5, kBody);
    shade.setColorAt(1, QColor(14, 15, 16));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(body);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRegion(QRegion(body.toPolygon()));
    // Header band with fine diagonal hatching and one red rule.
    p.fillRect(QRectF(0, 0, 999, 64), QColor(26, 27, 29));
    p.setPen(QPen(QColor(34, 35, 37), 1));
    for (int x = -64; x < 999; x += 6)
        p.drawLine(QPointF(x, 64), QPointF(x + 64, 0));
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(22, 64), QPointF(977, 64));
    // Wordmark.
    drawStrokeText(p, "ZARVEX", QPointF(40, 22), 22, QColor(235, 235, 235), 2.0);
    p.setBrush(kRed);
    p.setPen(Qt::NoPen);
    p.drawPolygon(
        QPolygonF({QPointF(184, 22), QPointF(196, 22), QPointF(186, 44), QPointF(174, 44)}));

    // The sidebar behind the tab column and the profile controls.
    p.setPen(QPen(kLine, 1));
    p.setBrush(kPanel);
    p.drawPolygon(chamfered(QRectF(20, 75, 252, 520), 10));
    p.setPen(QPen(kRed, 3));
    p.drawLine(QPointF(21, 90), QPointF(21, 140));
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(kLine, 1));
        p.drawLine(QPointF(40, 298 + 34 * i), QPointF(252, 298 + 34 * i));
    }

    // The well behind the pages, with a soft red glow where the mouse pictures sit.
    p.setPen(QPen(kLine, 1));
    p.setBrush(kWell);
    p.drawPolygon(chamfered(QRectF(283, 73, 668, 470), 8));
    QRadialGradient glow(QPointF(617, 200), 240);
    glow.setColorAt(0, QColor(224, 0, 27, 42));
    glow.setColorAt(1, QColor(224, 0, 27, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(QRectF(285, 75, 664, 266));
    p.setPen(QPen(kLine, 1));
    p.drawLine(QPointF(300, 341), QPointF(934, 341));

    // Footer rule and corner accents.
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(22, 608), QPointF(300, 608));
    p.setPen(QPen(kLine, 1));
    p.drawLine(QPointF(300, 608), QPointF(977, 608));
    p.setPen(QPen(kGreyText, 1));
    p.drawLine(QPointF(960, 20), QPointF(980, 40));
    p.setClipping(false);
    p.setPen(QPen(QColor(70, 72, 75), 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPolygon(chamfered(QRectF(1, 1, 996, 637), 21));
    return image;
}

// The detected-mouse button (100 x 20): 1 normal, 3 hover, 2 pressed.
QImage tabButton(int state) {
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(0, 0, 0, 20);
    QColor border = QColor(90, 92, 95);
    if (state == 1) {
        fill.setColorAt(0, QColor(46, 48, 50));
        fill.setColorAt(1, QColor(26, 27, 29));
    } else if (state == 3) {
        fill.setColorAt(0, QColor(66, 68, 70));
        fill.setColorAt(1, QColor(38, 40, 42));
        border = kRed;
    } else {
        fill.setColorAt(0, kRed.lighter(115));
        fill.setColorAt(1, kRed.darker(140));
        border = kRed.lighter(130);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawPolygon(chamfered(QRectF(0.5, 0.5, 99, 19), 4));
    return image;
}

// The message box panel (478 x 309) with transparent corners.
QImage dialogPanel() {
    QImage image(478, 309, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QPolygonF outline = chamfered(QRectF(0, 0, 478, 309), 16);
    QLinearGradient shade(0, 0, 0, 309);
    shade.setColorAt(0, QColor(34, 35, 37));
    shade.setColorAt(1, QColor(16, 17, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(outline);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(16, 52), QPointF(462, 52));
    p.setPen(QPen(QColor(70, 72, 75), 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPolygon(chamfered(QRectF(1, 1, 475, 306), 15));
    return image;
}

// The warning sign (45 x 45).
QImage warningSign() {
    QImage image(45, 45, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF triangle({QPointF(22.5, 2), QPointF(43, 41), QPointF(2, 41)});
    QLinearGradient fill(0, 2, 0, 41);
    fill.setColorAt(0, QColor(255, 70, 70));
    fill.setColorAt(1, kRed.darker(120));
    p.setPen(QPen(QColor(255, 200, 200), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(triangle);
    drawStrokeText(p, "!", QPointF(15, 14), 21, Qt::white, 2.6);
    return image;
}

// The program icon, drawn on a 48 x 48 canvas at `size` pixels: a red chamfered badge with the Z.
QImage programIcon(int size = 48) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 48.0, size / 48.0);
    QLinearGradient fill(0, 0, 48, 48);
    fill.setColorAt(0, kRed.lighter(120));
    fill.setColorAt(1, kRed.darker(150));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(fill);
    p.drawPolygon(chamfered(QRectF(2, 2, 44, 44), 10));
    drawStrokeText(p, "Z", QPointF(12, 10), 28, Qt::white, 2.6);
    return image;
}

// The groove of the page sliders (228 x 8, stretched as a border image): a dark rounded bar.
QImage sliderGroove() {
    QImage image = transparentImage(228, 8);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1));
    p.setBrush(QColor(18, 19, 20));
    p.drawRoundedRect(QRectF(0.5, 0.5, 227, 7), 3.5, 3.5);
    return image;
}

// The handle of the page sliders (12 x 20, drawn at its own size): a red chamfered tab.
QImage sliderHandle() {
    QImage image = transparentImage(12, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(0, 0, 0, 20);
    fill.setColorAt(0, kRed.lighter(125));
    fill.setColorAt(1, kRed.darker(130));
    p.setPen(QPen(QColor(255, 200, 200), 1));
    p.setBrush(fill);
    p.drawPolygon(chamfered(QRectF(0.5, 0.5, 11, 19), 3));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <skin folder> [<icon folder>]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "murion_skin: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(mainBackground(1.0), folder, "cfgMainback.png", "PNG");
    ok = save(mainBackground(1.25), folder, "cfgMainback_2.png", "PNG") && ok;
    ok = save(mainBackground(1.5), folder, "cfgMainback_3.png", "PNG") && ok;
    ok = save(tabButton(1), folder, "tabbutton-1.png", "PNG") && ok;
    ok = save(tabButton(2), folder, "tabbutton-2.png", "PNG") && ok;
    ok = save(tabButton(3), folder, "tabbutton-3.png", "PNG") && ok;
    ok = save(dialogPanel(), folder, "dlg.png", "PNG") && ok;
    ok = save(warningSign(), folder, "warn.png", "PNG") && ok;
    ok = save(programIcon(), folder, "icon.ico", "ICO") && ok;
    ok = save(dropDownField(176), folder, "rate.png", "PNG") && ok;
    ok = save(sliderGroove(), folder, "pspeed.png", "PNG") && ok;
    ok = save(sliderHandle(), folder, "pspeed-slider.png", "PNG") && ok;
    ok = saveMainWindowControls(folder) && ok;
    ok = saveProductPictures(folder) && ok;
    if (argc == 3) {
        const QString icons = QString::fromLocal8Bit(argv[2]);
        for (int size : {48, 256}) {
            const QString name = QStringLiteral("%1x%1/apps/murion.png").arg(size);
            ok = save(programIcon(size), icons, name, "PNG") && ok;
        }
    }
    return ok ? 0 : 1;
}
