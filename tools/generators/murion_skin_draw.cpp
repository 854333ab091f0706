#include "murion_skin_draw.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>

#include <cstdio>
#include <vector>

namespace skin {

namespace {

// Letters as strokes in a 10 x 14 box.
using Strokes = std::vector<std::vector<QPointF>>;
Strokes glyph(char c) {
    switch (c) {
        case 'Z':
            return {{{0, 0}, {10, 0}, {0, 14}, {10, 14}}};
        case 'A':
            return {{{0, 14}, {5, 0}, {10, 14}}, {{2.4, 8}, {7.6, 8}}};
        case 'R':
            return {{{0, 14}, {0, 0}, {8, 0}, {10, 2}, {10, 5}, {8, 7}, {0, 7}},
                    {{5, 7}, {10, 14}}};
        case 'V':
            return {{{0, 0}, {5, 14}, {10, 0}}};
        case 'E':
            return {{{10, 0}, {0, 0}, {0, 14}, {10, 14}}, {{0, 7}, {7, 7}}};
        case 'X':
            return {{{0, 0}, {10, 14}}, {{10, 0}, {0, 14}}};
        case '!':
            return {{{5, 0}, {5, 9}}, {{5, 12.5}, {5, 14}}};
        case '-':
            return {{{2, 7}, {8, 7}}};
        case '0':
            return {{{0, 0}, {10, 0}, {10, 14}, {0, 14}, {0, 0}}, {{10, 0}, {0, 14}}};
        case '1':
            return {{{2, 3}, {5, 0}, {5, 14}}, {{2, 14}, {8, 14}}};
        case '2':
            return {{{0, 0}, {10, 0}, {10, 7}, {0, 7}, {0, 14}, {10, 14}}};
        case '3':
            return {{{0, 0}, {10, 0}, {10, 14}, {0, 14}}, {{3, 7}, {10, 7}}};
        case '4':
            return {{{0, 0}, {0, 8}, {10, 8}}, {{8, 0}, {8, 14}}};
        case '5':
            return {{{10, 0}, {0, 0}, {0, 7}, {10, 7}, {10, 14}, {0, 14}}};
        case '6':
            return {{{10, 0}, {0, 0}, {0, 14}, {10, 14}, {10, 7}, {0, 7}}};
        case '7':
            return {{{0, 0}, {10, 0}, {4, 14}}};
        case '8':
            return {{{0, 0}, {10, 0}, {10, 14}, {0, 14}, {0, 0}}, {{0, 7}, {10, 7}}};
        case '9':
            return {{{10, 7}, {0, 7}, {0, 0}, {10, 0}, {10, 14}, {0, 14}}};
        default:
            return {};
    }
}

}  // namespace

QPolygonF chamfered(const QRectF& r, qreal cut) {
    return QPolygonF({QPointF(r.left() + cut, r.top()), QPointF(r.right() - cut, r.top()),
                      QPointF(r.right(), r.top() + cut), QPointF(r.right(), r.bottom() - cut),
                      QPointF(r.right() - cut, r.bottom()), QPointF(r.left() + cut, r.bottom()),
                      QPointF(r.left(), r.bottom() - cut), QPointF(r.left(), r.top() + cut)});
}

void drawFace(QPainter& p, const QRectF& r, Look look, qreal cut) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor border(90, 92, 95);
    switch (look) {
        case Look::Normal:
            fill.setColorAt(0, QColor(46, 48, 50));
            fill.setColorAt(1, QColor(26, 27, 29));
            break;
        case Look::Hover:
            fill.setColorAt(0, QColor(66, 68, 70));
            fill.setColorAt(1, QColor(38, 40, 42));
            border = kRed;
            break;
        case Look::Pressed:
            fill.setColorAt(0, kRed.lighter(115));
            fill.setColorAt(1, kRed.darker(140));
            border = kRed.lighter(130);
            break;
        case Look::Disabled:
            fill.setColorAt(0, QColor(32, 33, 35));
            fill.setColorAt(1, QColor(28, 29, 31));
            border = QColor(54, 56, 58);
            break;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawPolygon(chamfered(r, cut));
}

QImage checkBox(bool checked, int size) {
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(checked ? kRed : QColor(120, 122, 125), 1.2));
    p.setBrush(kBody);
    p.drawPolygon(chamfered(QRectF(1, 1, 14, 14), 2.5));
    if (checked) {
        p.setPen(QPen(kRed.lighter(125), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    }
    return image;
}

qreal strokeTextWidth(const char* text, qreal height) {
    const qreal unit = height / 14.0;
    qreal width = 0;
    for (const char* t = text; *t; ++t)
        width += 14 * unit;
    return width > 0 ? width - 4 * unit : 0;
}

qreal drawStrokeText(QPainter& p, const char* text, QPointF origin, qreal height, const QColor& c,
                     qreal weight) {
    const qreal unit = height / 14.0;
    QPen pen(c, weight * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    qreal x = origin.x();
    for (const char* t = text; *t; ++t) {
        for (const auto& stroke : glyph(*t)) {
            QPolygonF line;
            for (const QPointF& pt : stroke)
                line << QPointF(x + pt.x() * unit, origin.y() + pt.y() * unit);
            p.drawPolyline(line);
        }
        x += 14 * unit;
    }
    return strokeTextWidth(text, height);
}

QImage dropDownField(int width) {
    QImage image = transparentImage(width, 20);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, 20);
    shade.setColorAt(0, QColor(44, 46, 48));
    shade.setColorAt(1, QColor(24, 25, 26));
    p.setPen(QPen(kLine, 1));
    p.setBrush(shade);
    p.drawRect(0, 0, width - 1, 19);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    const qreal tip = width - 13;
    p.drawPolygon(QPolygonF({QPointF(tip - 5, 7), QPointF(tip + 5, 7), QPointF(tip, 13)}));
    return image;
}

QImage transparentImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name, const char* format) {
    const QString path = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, format)) {
        std::fprintf(stderr, "murion_skin: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace skin
