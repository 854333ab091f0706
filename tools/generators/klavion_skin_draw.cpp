// The skin generator's shared drawing: keycaps, buttons, plates, masks and the file writers.

#include "tools/generators/klavion_skin_draw.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <random>

namespace klavion_skin {

namespace {

// Colours of a cap or flat button in one face.
struct CapColours {
    QColor base, topLight, topDark, legend;
};

CapColours capColours(Face face) {
    switch (face) {
        case Face::Over:
            return {QColor(74, 77, 84), QColor(122, 125, 134), QColor(96, 99, 107),
                    QColor(255, 255, 255)};
        case Face::Down:
            return {QColor(24, 25, 28), QColor(46, 47, 52), QColor(36, 37, 41),
                    QColor(196, 196, 200)};
        case Face::Disable:
            return {QColor(68, 68, 70), QColor(98, 98, 100), QColor(86, 86, 88),
                    QColor(150, 150, 152)};
        default:
            return {QColor(42, 44, 48), QColor(82, 84, 91), QColor(60, 62, 67),
                    QColor(228, 228, 232)};
    }
}

// The marks that set the faces apart beyond their colours: the hover rim, the disabled (and
// checked) rim with its corner, the Switch-mode bars.
void drawFaceMarks(QPainter& p, const QRectF& r, const QRectF& top, Face face, qreal radius) {
    if (face == Face::Over) {
        p.setPen(QPen(kOrange, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    } else if (face == Face::Disable) {
        p.setPen(QPen(kMarkCyan, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
        const qreal s = qMin<qreal>(8, qMin(r.width(), r.height()) / 2);
        QPolygonF corner;
        corner << QPointF(r.right() - s, r.top()) << QPointF(r.right(), r.top())
               << QPointF(r.right(), r.top() + s);
        p.setPen(Qt::NoPen);
        p.setBrush(kMarkCyan);
        p.drawPolygon(corner);
    } else if (face == Face::Color0 || face == Face::Color1) {
        // On the skirt below the top face, clear of the legend.
        const qreal bar = qBound<qreal>(1.5, r.bottom() - top.bottom() - 2.5, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(face == Face::Color0 ? kMarkRed : kMarkGreen);
        p.drawRect(QRectF(top.left() + 1, top.bottom() + 1.5, top.width() - 2, bar));
    }
}

void drawLegend(QPainter& p, const QRectF& area, const QString& legend, const QColor& colour,
                int pixelSize) {
    p.setPen(colour);
    const QStringList lines = legend.split(QLatin1Char('\n'));
    if (lines.size() == 2) {
        p.setFont(legendFont(pixelSize - 1));
        const qreal half = area.height() / 2;
        p.drawText(QRectF(area.left(), area.top(), area.width(), half), Qt::AlignCenter, lines[0]);
        p.drawText(QRectF(area.left(), area.top() + half, area.width(), half), Qt::AlignCenter,
                   lines[1]);
        return;
    }
    p.setFont(legendFont(pixelSize));
    p.drawText(area, Qt::AlignCenter, legend);
}

int legendSize(const QString& legend, int width, int height) {
    if (height < 28)
        return 9;
    if (width < 50 && legend.size() >= 5)
        return 8;
    if (width < 50 && legend.size() == 4)
        return 9;
    return legend.size() > 5 && width < 80 ? 9 : 11;
}

}  // namespace

QRect toQRect(const SkinRect& r) {
    return QRect(r.x, r.y, r.w, r.h);
}

QFont legendFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A keycap: a dark skirt, a lighter top face with a top-light gradient, the legend on the top.
void drawKeycap(QPainter& p, const QRect& rect, const QString& legend, Face face) {
    const CapColours c =
        capColours(face == Face::Color0 || face == Face::Color1 ? Face::Normal : face);
    const QRectF r(rect);
    const bool small = rect.height() < 28;
    const qreal radius = small ? 3 : 4;
    p.setPen(Qt::NoPen);
    p.setBrush(c.base);
    p.drawRoundedRect(r, radius, radius);
    QRectF top = small ? r.adjusted(2, 1, -2, -4) : r.adjusted(4, 2, -4, -7);
    if (face == Face::Down)
        top.translate(0, 1);
    QLinearGradient g(top.topLeft(), top.bottomLeft());
    g.setColorAt(0, c.topLight);
    g.setColorAt(1, c.topDark);
    p.setBrush(g);
    p.drawRoundedRect(top, radius - 1, radius - 1);
    drawFaceMarks(p, r, top, face, radius);
    if (!legend.isEmpty())
        drawLegend(p, top.adjusted(1, 0, -1, 0), legend, c.legend,
                   legendSize(legend, rect.width(), rect.height()));
}

// A flat button with a glossy top half; the legend, when given, is drawn on it.
void drawFlatButton(QPainter& p, const QRect& rect, const QString& legend, Face face) {
    const CapColours c =
        capColours(face == Face::Color0 || face == Face::Color1 ? Face::Normal : face);
    const QRectF r(rect);
    const qreal radius = qMin<qreal>(6, r.height() / 3);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.topLight);
    g.setColorAt(0.5, c.topDark);
    g.setColorAt(1, c.base);
    p.setPen(QPen(QColor(14, 14, 16), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    drawFaceMarks(p, r, r.adjusted(2, 2, -2, -2), face, radius);
    if (!legend.isEmpty()) {
        QRectF area = r.adjusted(2, 0, -2, 0);
        if (face == Face::Down)
            area.translate(0, 1);
        drawLegend(p, area, legend, c.legend, rect.height() < 24 ? 10 : 12);
    }
}

// The small frame buttons: menu, help, minimise and close symbols on a flat button.
void drawGlyphButton(QPainter& p, const QRect& rect, const QString& glyph, Face face) {
    drawFlatButton(p, rect, QString(), face);
    const CapColours c = capColours(face);
    QPointF centre = QRectF(rect).center();
    if (face == Face::Down)
        centre += QPointF(0, 1);
    const qreal s = qMin(rect.width(), rect.height()) * 0.22;
    p.setPen(QPen(face == Face::Over ? kOrange : c.legend, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (glyph == QLatin1String("menu")) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(centre.x() - s, centre.y() + i * s * 0.8),
                       QPointF(centre.x() + s, centre.y() + i * s * 0.8));
    } else if (glyph == QLatin1String("min")) {
        p.drawLine(QPointF(centre.x() - s, centre.y() + s * 0.7),
                   QPointF(centre.x() + s, centre.y() + s * 0.7));
    } else if (glyph == QLatin1String("close")) {
        p.drawLine(centre + QPointF(-s, -s), centre + QPointF(s, s));
        p.drawLine(centre + QPointF(-s, s), centre + QPointF(s, -s));
    } else {
        p.setFont(legendFont(13, true));
        p.setPen(face == Face::Over ? kOrange : c.legend);
        p.drawText(QRectF(rect).translated(0, face == Face::Down ? 1 : 0), Qt::AlignCenter,
                   QStringLiteral("?"));
    }
}

// A lock light: dark in every face but the hover one, which the checked state shows.
void drawLed(QPainter& p, const QRect& rect, Face face) {
    const QRectF r(rect);
    p.setPen(QPen(QColor(12, 12, 14), 1));
    if (face == Face::Over) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(255, 214, 140));
        g.setColorAt(1, kOrange);
        p.setBrush(g);
    } else if (face == Face::Disable) {
        p.setBrush(QColor(90, 90, 92));
    } else {
        p.setBrush(QColor(64, 34, 18));
    }
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void drawBrand(QPainter& p, const QRect& rect, const QString& text, Face face) {
    QColor colour(206, 208, 214);
    QRectF area(rect);
    if (face == Face::Over) {
        colour = kOrange;
    } else if (face == Face::Down) {
        colour = QColor(190, 96, 0);
        area.translate(0, 1);
    } else if (face == Face::Disable) {
        colour = QColor(120, 120, 122);
    }
    QFont f = legendFont(22, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(QColor(10, 10, 12));
    p.drawText(area.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(area, Qt::AlignCenter, text);
}

void drawRoundButton(QPainter& p, const QRect& rect, const QString& letter, Face face) {
    const CapColours c = capColours(face);
    const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
    QRadialGradient g(r.center() - QPointF(0, r.height() / 4), r.width() / 1.5);
    g.setColorAt(0, c.topLight);
    g.setColorAt(1, c.base);
    p.setPen(QPen(face == Face::Over ? kOrange : QColor(14, 14, 16), face == Face::Over ? 2 : 1));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setFont(legendFont(12, true));
    p.setPen(c.legend);
    p.drawText(r.translated(0, face == Face::Down ? 1 : 0), Qt::AlignCenter, letter);
}

// A sunken area: darker inside, shadow on top and left, light on the bottom and right.
void drawRecess(QPainter& p, const QRect& rect, qreal radius) {
    const QRectF r(rect);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 19, 21));
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(6, 6, 7), 2));
    p.drawLine(r.topLeft() + QPointF(radius, 1), r.topRight() + QPointF(-radius, 1));
    p.drawLine(r.topLeft() + QPointF(1, radius), r.bottomLeft() + QPointF(1, -radius));
    p.setPen(QPen(QColor(92, 94, 100), 1));
    p.drawLine(r.bottomLeft() + QPointF(radius, -0.5), r.bottomRight() + QPointF(-radius, -0.5));
    p.drawLine(r.topRight() + QPointF(-0.5, radius), r.bottomRight() + QPointF(-0.5, -radius));
}

// A plate of brushed metal: a top-to-bottom gradient with horizontal streaks of seeded noise,
// clipped to the outline, whose edge is bevelled (light above, dark below).
QImage drawPlate(int width, int height, const QPolygon& outline, uint32_t seed) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(24, 24, 26));
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height);
        g.setColorAt(0, QColor(66, 68, 73));
        g.setColorAt(1, QColor(36, 37, 41));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(outline);
    }
    std::mt19937 rng(seed);
    std::normal_distribution<float> grain(0.0f, 2.2f);
    std::normal_distribution<float> streak(0.0f, 3.0f);
    std::vector<float> row(width);
    for (int y = 0; y < height; ++y) {
        const float rowShift = streak(rng);
        float smooth = 0;
        for (int x = 0; x < width; ++x) {
            smooth = smooth * 0.9f + grain(rng) * 0.45f;
            row[x] = rowShift + smooth + grain(rng) * 0.5f;
        }
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!outline.containsPoint(QPoint(x, y), Qt::OddEvenFill))
                continue;
            const int d = static_cast<int>(row[x]);
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient edge(0, 0, 0, height);
    edge.setColorAt(0, QColor(168, 170, 178));
    edge.setColorAt(0.5, QColor(88, 90, 96));
    edge.setColorAt(1, QColor(16, 16, 18));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(edge), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(outline);
    p.setPen(QPen(QColor(14, 14, 16), 1));
    QPolygon inner;
    const QPoint centre = outline.boundingRect().center();
    for (const QPoint& pt : outline) {
        const QPointF v = QPointF(centre - pt);
        const qreal len = std::max<qreal>(1, std::hypot(v.x(), v.y()));
        inner << (pt + (v * (5 / len)).toPoint());
    }
    p.drawPolygon(inner);
    return img;
}

// Four screw heads near the ends of the plate.
void drawScrews(QPainter& p, const std::vector<QPoint>& at) {
    for (const QPoint& c : at) {
        QRadialGradient g(c - QPoint(1, 1), 5);
        g.setColorAt(0, QColor(150, 152, 158));
        g.setColorAt(1, QColor(40, 41, 45));
        p.setPen(QPen(QColor(10, 10, 12), 1));
        p.setBrush(g);
        p.drawEllipse(c, 4, 4);
        p.setPen(QPen(QColor(20, 20, 22), 1.5));
        p.drawLine(c + QPoint(-2, 2), c + QPoint(2, -2));
    }
}

// Moves the scene one pixel up and left: a button's face at (x, y) comes from (x - 1, y - 1).
QImage shiftedForFaces(const QImage& scene) {
    QImage out = scene.copy(1, 1, scene.width(), scene.height());
    // copy() leaves the last column and row outside the scene black; repeat the edge there.
    for (int y = 0; y < out.height(); ++y)
        out.setPixel(out.width() - 1, y,
                     scene.pixel(scene.width() - 1, qMin(y + 1, scene.height() - 1)));
    for (int x = 0; x < out.width(); ++x)
        out.setPixel(x, out.height() - 1,
                     scene.pixel(qMin(x + 1, scene.width() - 1), scene.height() - 1));
    return out;
}

// The mask: black on and inside the outline, exactly white outside. No smoothing.
QImage drawMask(int width, int height, const QPolygon& outline) {
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(outline, Qt::OddEvenFill);
    return mask;
}

bool save(const QImage& image, const QString& path, const char* format) {
    const int quality = qstrcmp(format, "JPEG") == 0 ? kJpegQuality : -1;
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "klavion_skin: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QString rectValue(const SkinRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
}

bool writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0 ||
        !f.flush()) {
        std::fprintf(stderr, "klavion_skin: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace klavion_skin
