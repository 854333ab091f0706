// The lighting panel's pictures (Skins/*.bmp), drawn on the main dialog's background.

#include "keyboard/app/main_skin_layout.h"
#include "tools/generators/klavion_skin_draw.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace klavion_skin {

namespace {

// A picture of a control's size on the plate under it, for the controls that show bitmaps.
QImage controlTile(const QImage& background, unsigned controlId) {
    const MainSkinItem* item = FindMainSkinItemById(controlId);
    const QRect r = item ? toQRect(item->rect) : QRect(0, 0, 40, 22);
    return background.copy(r).convertToFormat(QImage::Format_RGB32);
}

// A flat button face on the tile: lit with an orange rim when selected (the "down" pictures).
void drawTileFace(QPainter& p, const QImage& tile, bool selected) {
    drawFlatButton(p, QRect(0, 0, tile.width(), tile.height()), QString(),
                   selected ? Face::Over : Face::Normal);
}

enum class Symbol { Left, Right, Up, Down, Spread, Gather };

void drawSymbol(QPainter& p, const QRectF& r, Symbol symbol, const QColor& colour) {
    const QPointF c = r.center();
    const qreal w = r.height() * 0.32, h = r.height() * 0.26;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    auto triangle = [&](QPointF tip, QPointF a, QPointF b) {
        QPolygonF t;
        t << tip << a << b;
        p.drawPolygon(t);
    };
    switch (symbol) {
        case Symbol::Left:
            triangle(c + QPointF(-w, 0), c + QPointF(w, -h), c + QPointF(w, h));
            break;
        case Symbol::Right:
            triangle(c + QPointF(w, 0), c + QPointF(-w, -h), c + QPointF(-w, h));
            break;
        case Symbol::Up:
            triangle(c + QPointF(0, -h), c + QPointF(-w, h), c + QPointF(w, h));
            break;
        case Symbol::Down:
            triangle(c + QPointF(0, h), c + QPointF(-w, -h), c + QPointF(w, -h));
            break;
        case Symbol::Spread:
            triangle(c + QPointF(-2 * w, 0), c + QPointF(-w * 0.6, -h), c + QPointF(-w * 0.6, h));
            triangle(c + QPointF(2 * w, 0), c + QPointF(w * 0.6, -h), c + QPointF(w * 0.6, h));
            break;
        case Symbol::Gather:
            triangle(c + QPointF(-w * 0.4, 0), c + QPointF(-2 * w, -h), c + QPointF(-2 * w, h));
            triangle(c + QPointF(w * 0.4, 0), c + QPointF(2 * w, -h), c + QPointF(2 * w, h));
            break;
    }
}

QImage directionPicture(const QImage& background, unsigned controlId, Symbol symbol,
                        bool selected) {
    QImage img = controlTile(background, controlId);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTileFace(p, img, selected);
    drawSymbol(p, QRectF(img.rect()), symbol, selected ? kOrange : QColor(210, 212, 218));
    return img;
}

// A colour dot, with a white ring and the orange rim when it is the chosen one.
QImage colourChoicePicture(const QImage& background, unsigned controlId, const QColor& colour,
                           bool selected) {
    QImage img = controlTile(background, controlId);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTileFace(p, img, selected);
    const qreal d = img.height() * 0.55;
    const QRectF dot(img.width() / 2.0 - d / 2, img.height() / 2.0 - d / 2, d, d);
    p.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(14, 14, 16), selected ? 2 : 1));
    p.setBrush(colour);
    p.drawEllipse(dot);
    return img;
}

// The panel switch: a slide switch, its knob right and lit when the panel is open.
QImage panelSwitchPicture(const QImage& background, bool on) {
    QImage img = controlTile(background, 1167);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(img.rect()).adjusted(2, 4, -2, -4);
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(on ? QColor(150, 74, 0) : QColor(30, 31, 34));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal k = img.height() - 4;
    const QRectF knob(on ? img.width() - 2 - k : 2, 2, k, k);
    QRadialGradient g(knob.center() - QPointF(2, 2), k);
    g.setColorAt(0, on ? QColor(255, 214, 140) : QColor(170, 172, 178));
    g.setColorAt(1, on ? kOrange : QColor(70, 72, 78));
    p.setBrush(g);
    p.drawEllipse(knob);
    return img;
}

// The multicolour switch: a ring of hues, grey while off.
QImage multicolourPicture(const QImage& background, unsigned controlId, bool on) {
    QImage img = controlTile(background, controlId);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTileFace(p, img, on);
    const QRectF ring = QRectF(img.rect()).adjusted(5, 5, -5, -5);
    for (int i = 0; i < 6; ++i) {
        const QColor hue =
            on ? QColor::fromHsv(i * 60, 230, 255) : QColor(120 + i * 8, 120 + i * 8, 124 + i * 8);
        p.setPen(QPen(hue, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, i * 60 * 16, 60 * 16);
    }
    return img;
}

// The two tools of the user modes: a brush (paint) and a filled square (base colour).
QImage toolPicture(const QImage& background, unsigned controlId, bool base, bool selected) {
    QImage img = controlTile(background, controlId);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTileFace(p, img, selected);
    const QColor ink = selected ? kOrange : QColor(210, 212, 218);
    const QPointF c = QRectF(img.rect()).center();
    if (base) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - 7, c.y() - 6, 12, 12));
        p.setBrush(ink);
        p.drawRect(QRectF(c.x() - 4, c.y() - 3, 12, 12).intersected(QRectF(img.rect())));
    } else {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(5, -7), c + QPointF(-3, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(-4, 5), 3, 3);
    }
    return img;
}

// A slider face: a track with the thumb at position (0 to 5); brightness faces light up to
// the thumb, speed faces (6 and on) fill in orange.
QImage sliderPicture(const QImage& background, int number) {
    QImage img = controlTile(background, 1178);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int position = number % 6;
    const bool speed = number >= 6;
    const qreal thumbW = 12;
    const QRectF track(thumbW / 2, img.height() / 2.0 - 3, img.width() - thumbW, 6);
    p.setPen(QPen(QColor(8, 8, 10), 1));
    p.setBrush(QColor(20, 21, 24));
    p.drawRoundedRect(track, 3, 3);
    const qreal x = track.left() + track.width() * position / 5.0;
    QLinearGradient fill(track.topLeft(), track.topRight());
    fill.setColorAt(0, speed ? QColor(120, 60, 0) : QColor(60, 60, 64));
    fill.setColorAt(1, speed ? kOrange : QColor(250, 250, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(track.left(), track.top(), x - track.left(), track.height()), 3, 3);
    for (int i = 0; i <= 5; ++i) {
        const qreal tx = track.left() + track.width() * i / 5.0;
        p.setPen(QPen(QColor(120, 122, 128), 1));
        p.drawLine(QPointF(tx, track.bottom() + 3), QPointF(tx, track.bottom() + 5));
    }
    const QRectF thumb(x - thumbW / 2, 2, thumbW, img.height() - 4);
    QLinearGradient g(thumb.topLeft(), thumb.bottomLeft());
    g.setColorAt(0, QColor(200, 202, 208));
    g.setColorAt(1, QColor(90, 92, 98));
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(g);
    p.drawRoundedRect(thumb, 3, 3);
    p.setPen(QPen(kOrange, 2));
    p.drawLine(QPointF(thumb.center().x(), thumb.top() + 4),
               QPointF(thumb.center().x(), thumb.bottom() - 4));
    return img;
}

// A frame of the progress spinner: twelve spokes, the lit one turned 36 degrees per frame.
QImage progressPicture(const QImage& background, int frame) {
    QImage img = controlTile(background, 1177);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(img.rect()).center();
    const qreal outer = std::min(img.width(), img.height()) / 2.0 - 2, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = (i * 36 - 90) * M_PI / 180;
        const int age = (frame - i + 10) % 10;
        QColor colour = kOrange;
        colour.setAlpha(std::max(40, 255 - age * 24));
        p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                   c + QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
    }
    return img;
}

// The preset colour swatches (never shown by the program).
QImage presetPicture(const QImage& background, int n) {
    static const QColor kPresets[8] = {
        QColor(255, 0, 0),   QColor(255, 128, 0), QColor(255, 255, 0), QColor(0, 255, 0),
        QColor(0, 255, 255), QColor(0, 0, 255),   QColor(160, 0, 255), QColor(255, 255, 255)};
    QImage img = controlTile(background, 1211 + static_cast<unsigned>(n));
    QPainter p(&img);
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(kPresets[n]);
    p.drawRect(QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return img;
}

}  // namespace

bool writeLightingPictures(const QString& skins, const QImage& background) {
    struct Named {
        const char* name;
        QImage image;
    };
    std::vector<Named> pictures = {
        {"dengup.bmp", panelSwitchPicture(background, false)},
        {"dengdown.bmp", panelSwitchPicture(background, true)},
        {"leftup.bmp", directionPicture(background, 1149, Symbol::Left, false)},
        {"leftdown.bmp", directionPicture(background, 1149, Symbol::Left, true)},
        {"rightup.bmp", directionPicture(background, 1150, Symbol::Right, false)},
        {"rightdown.bmp", directionPicture(background, 1150, Symbol::Right, true)},
        {"upup.bmp", directionPicture(background, 1149, Symbol::Up, false)},
        {"updown.bmp", directionPicture(background, 1149, Symbol::Up, true)},
        {"downup.bmp", directionPicture(background, 1150, Symbol::Down, false)},
        {"downdown.bmp", directionPicture(background, 1150, Symbol::Down, true)},
        {"kuosan.bmp", directionPicture(background, 1149, Symbol::Spread, false)},
        {"kuosandown.bmp", directionPicture(background, 1149, Symbol::Spread, true)},
        {"julong.bmp", directionPicture(background, 1150, Symbol::Gather, false)},
        {"julongdown.bmp", directionPicture(background, 1150, Symbol::Gather, true)},
        {"hong.bmp", colourChoicePicture(background, 1194, QColor(230, 30, 30), false)},
        {"hongok.bmp", colourChoicePicture(background, 1194, QColor(230, 30, 30), true)},
        {"huang.bmp", colourChoicePicture(background, 1195, QColor(240, 210, 20), false)},
        {"huangok.bmp", colourChoicePicture(background, 1195, QColor(240, 210, 20), true)},
        {"lv.bmp", colourChoicePicture(background, 1196, QColor(30, 200, 60), false)},
        {"lvok.bmp", colourChoicePicture(background, 1196, QColor(30, 200, 60), true)},
        {"lan.bmp", colourChoicePicture(background, 1197, QColor(30, 90, 240), false)},
        {"lanok.bmp", colourChoicePicture(background, 1197, QColor(30, 90, 240), true)},
        {"sjsup.bmp", multicolourPicture(background, 1156, false)},
        {"sjsdown.bmp", multicolourPicture(background, 1156, true)},
        {"user1up.bmp", toolPicture(background, 1164, false, false)},
        {"user1down.bmp", toolPicture(background, 1164, false, true)},
        {"user2up.bmp", toolPicture(background, 1165, true, false)},
        {"user2down.bmp", toolPicture(background, 1165, true, true)},
    };
    for (int n = 0; n <= 25; ++n)
        pictures.push_back({nullptr, sliderPicture(background, n)});
    for (int n = 1; n <= 10; ++n)
        pictures.push_back({nullptr, progressPicture(background, n - 1)});
    for (int n = 1; n <= 8; ++n)
        pictures.push_back({nullptr, presetPicture(background, n - 1)});
    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        QString name;
        if (pictures[i].name)
            name = QString::fromLatin1(pictures[i].name);
        else if (i < 28 + 26)
            name = QStringLiteral("%1.bmp").arg(i - 28);
        else if (i < 28 + 26 + 10)
            name = QStringLiteral("jdt%1.bmp").arg(i - 28 - 26 + 1);
        else
            name = QStringLiteral("Color%1.bmp").arg(i - 28 - 26 - 10 + 1);
        ok = save(pictures[i].image, skins + name, "BMP") && ok;
    }
    return ok;
}

}  // namespace klavion_skin
