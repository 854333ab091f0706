// Draws the keyboard program's skins and icons from the layout tables into its program folder:
// Skins/Main.ini with the main dialog's background, mask and whole-dialog state pictures,
// Skins/Arrow.jpg, the lighting panel's pictures (Skins/*.bmp), Skins/Profile.ini with the profile
// dialog's pictures, Skins/Composite.ini with the key editor's five picture sets, the icons
// Icons/128.ico, Icons/141.ico and Icons/142.ico, and the program's icon for the desktop as
// Icons/klavion-16.png, -32.png and -48.png. Every noise source has a fixed seed. A button copies
// its face from (x - 1, y - 1) of a state picture, so every state picture is the drawn scene moved
// one pixel up and left; the background is the scene itself.
// Usage: klavion_skin <program folder>

#include "keyboard/app/composite_skin_layout.h"
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/app/profile_skin_layout.h"
#include "keyboard/device/key_codes.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KLAVION_SKIN_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLAVION_SKIN_LSAN 1
#endif
#endif
#ifdef KLAVION_SKIN_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr char kLinkAddress[] = "https://www.zarvex.example/klavion/";
constexpr int kJpegQuality = 95;

enum class Face { Normal, Over, Down, Disable, Color0, Color1 };

const QColor kOrange(255, 130, 0);
const QColor kMarkCyan(0, 200, 255);
const QColor kMarkRed(230, 40, 40);
const QColor kMarkGreen(40, 210, 80);

QRect toQRect(const SkinRect& r) {
    return QRect(r.x, r.y, r.w, r.h);
}

template <size_t N>
QPolygon toPolygon(const SkinPoint (&points)[N]) {
    QPolygon poly;
    for (const SkinPoint& p : points)
        poly << QPoint(p.x, p.y);
    return poly;
}

QFont legendFont(int pixelSize, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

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

// ---- the lighting panel's pictures ----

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

// ---- the main dialog ----

class MainSkin {
public:
    MainSkin() : m_outline(toPolygon(g_mainSkinOutline)) {
        m_plate = drawPlate(kMainSkinWidth, kMainSkinHeight, m_outline, 0x4B4C5631u);
        QPainter p(&m_plate);
        p.setRenderHint(QPainter::Antialiasing);
        drawRecess(p, QRect(96, 92, 908, 268), 6);  // the key well
        drawRecess(p, QRect(24, 94, 68, 265), 6);   // the G keys
        drawRecess(p, toQRect(g_mainSkinLightingPanel), 8);
        drawScrews(p, {QPoint(30, 70), QPoint(30, 405), QPoint(1232, 70), QPoint(1232, 405)});
        for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
            const MainSkinItem& item = g_mainSkinItems[i];
            if (item.look == SkinLook::Recess)
                drawRecess(p, toQRect(item.rect), 3);
            if (item.look == SkinLook::Led && item.legend) {
                // The light's name, printed on the plate above it.
                p.setFont(legendFont(8, true));
                p.setPen(QColor(170, 172, 178));
                const QRect r = toQRect(item.rect);
                p.drawText(QRect(r.left() - 6, r.top() - 14, r.width() + 12, 12), Qt::AlignCenter,
                           QString::fromUtf8(item.legend));
            }
        }
    }

    // The whole dialog with every drawn control in one face. The Switch-mode faces mark the
    // keys only (the 106 keys and the G keys); everything else keeps its normal face there.
    QImage scene(Face face) const {
        QImage img = m_plate.copy();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool switchFace = face == Face::Color0 || face == Face::Color1;
        for (const MainSkinKey& k : g_mainSkinKeys)
            drawKeycap(p, toQRect(k.rect), QString::fromUtf8(k.legend), face);
        for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
            const MainSkinItem& item = g_mainSkinItems[i];
            const QRect r = toQRect(item.rect);
            const QString legend = item.legend ? QString::fromUtf8(item.legend) : QString();
            const bool gKey = item.key && qstrncmp(item.key, "FUNC_G", 6) == 0;
            const Face f = switchFace && !gKey ? Face::Normal : face;
            switch (item.look) {
                case SkinLook::Keycap:
                    drawKeycap(p, r, legend, f);
                    break;
                case SkinLook::Pill:
                    drawFlatButton(p, r, QString(), f);
                    break;
                case SkinLook::Labelled:
                    drawFlatButton(p, r, legend, f);
                    break;
                case SkinLook::Glyph:
                    drawGlyphButton(p, r, legend, f);
                    break;
                case SkinLook::Led:
                    drawLed(p, r, f);
                    break;
                case SkinLook::Brand:
                    drawBrand(p, r, legend, f);
                    break;
                case SkinLook::Round:
                    drawRoundButton(p, r, legend, f);
                    break;
                case SkinLook::None:
                case SkinLook::Recess:
                case SkinLook::Arrow:
                    break;
            }
        }
        return img;
    }

    // Arrow faces, each on a copy of the plate under its button.
    QImage arrows(const QImage& background) const {
        QImage img(kArrowPictureWidth, kArrowPictureHeight, QImage::Format_RGB32);
        img.fill(QColor(24, 24, 26));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const MainSkinItem* left = FindMainSkinItem("LEFT_ARROW");
        const MainSkinItem* right = FindMainSkinItem("RIGHT_ARROW");
        for (const MainSkinArrowFace& a : g_mainSkinArrowFaces) {
            const SkinRect& button = (a.rightSide ? right : left)->rect;
            const QPoint at(a.rect.x - 1, a.rect.y - 1);
            p.drawImage(at, background.copy(button.x, button.y, button.w, button.h));
            const QRectF r(at, QSizeF(button.w, button.h));
            const qreal hw = r.width() / 2 - 2, hh = r.height() / 4;
            const QPointF c = r.center();
            QPolygonF tri;
            if (a.up)
                tri << c + QPointF(0, -hh) << c + QPointF(hw, hh) << c + QPointF(-hw, hh);
            else
                tri << c + QPointF(0, hh) << c + QPointF(hw, -hh) << c + QPointF(-hw, -hh);
            p.setPen(QPen(QColor(10, 10, 12), 1));
            p.setBrush(a.lit ? kOrange : QColor(200, 202, 208));
            p.drawPolygon(tri);
        }
        return img;
    }

    QImage mask() const { return drawMask(kMainSkinWidth, kMainSkinHeight, m_outline); }

private:
    QPolygon m_outline;
    QImage m_plate;
};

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

// Main.ini: the keys' rectangles in the order of the key table, computed from each key code.
bool writeMainIni(const QString& path) {
    QString text;
    QTextStream out(&text);
    out << "; Skin of the main dialog, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=main_back.jpg\nMask=main_mask.bmp\nLink=" << kLinkAddress << "\n\n"
        << "[BUTTONINFO]\n";
    for (KeyCode code : g_keyList) {
        const MainSkinKey* key = FindMainSkinKey(code);
        if (key == nullptr) {
            std::fprintf(stderr, "klavion_skin: key code %u has no place in the layout\n", code);
            return false;
        }
        out << QString::fromStdString(MainSkinKeyName(code)) << '=' << rectValue(key->rect) << '\n';
    }
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        if (g_mainSkinItems[i].key)
            out << g_mainSkinItems[i].key << '=' << rectValue(g_mainSkinItems[i].rect) << '\n';
    out << "\n[BUTTONINFO2]\n";
    for (const MainSkinArrowFace& a : g_mainSkinArrowFaces)
        out << a.key << '=' << rectValue(a.rect) << '\n';
    out.flush();
    return writeText(path, text);
}

bool writeMainSkin(const QString& skins) {
    MainSkin skin;
    const QImage background = skin.scene(Face::Normal);
    bool ok = writeMainIni(skins + "Main.ini");
    ok = save(background, skins + "main_back.jpg", "JPEG") && ok;
    ok = save(skin.mask(), skins + "main_mask.bmp", "BMP") && ok;
    const struct {
        Face face;
        const char* name;
    } states[] = {{Face::Normal, "main_normal.jpg"}, {Face::Over, "main_over.jpg"},
                  {Face::Down, "main_down.jpg"},     {Face::Disable, "main_disable.jpg"},
                  {Face::Color0, "main_color0.jpg"}, {Face::Color1, "main_color1.jpg"}};
    for (const auto& s : states)
        ok = save(shiftedForFaces(skin.scene(s.face)), skins + s.name, "JPEG") && ok;
    ok = save(skin.arrows(background), skins + "Arrow.jpg", "JPEG") && ok;
    ok = writeLightingPictures(skins, background) && ok;
    return ok;
}

// ---- the profile dialog ----

QImage profileScene(const QImage& plate, Face face) {
    QImage img = plate.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const ProfileSkinItem& item : g_profileSkinItems)
        if (item.look == SkinLook::Labelled)
            drawFlatButton(p, toQRect(item.rect), QString::fromUtf8(item.legend), face);
    return img;
}

bool writeProfileSkin(const QString& skins) {
    const QPolygon outline = toPolygon(g_profileSkinOutline);
    QImage plate = drawPlate(kProfileSkinWidth, kProfileSkinHeight, outline, 0x50524F46u);
    {
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(legendFont(16, true));
        p.setPen(QColor(214, 216, 222));
        p.drawText(QRect(24, 12, 300, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(g_profileSkinTitle));
        p.setPen(QPen(kOrange, 2));
        p.drawLine(24, 40, 120, 40);
        for (const ProfileSkinItem& item : g_profileSkinItems)
            if (item.look == SkinLook::None)
                drawRecess(p, toQRect(item.rect).adjusted(-3, -3, 3, 3), 4);
    }
    QString ini;
    QTextStream out(&ini);
    out << "; Skin of the profile dialog, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=Profile_back.jpg\nMask=Profile_mask.bmp\n\n[BUTTONINFO]\n";
    for (const ProfileSkinItem& item : g_profileSkinItems)
        out << item.key << '=' << rectValue(item.rect) << '\n';
    out.flush();
    bool ok = writeText(skins + "Profile.ini", ini);
    ok = save(profileScene(plate, Face::Normal), skins + "Profile_back.jpg", "JPEG") && ok;
    ok = save(drawMask(kProfileSkinWidth, kProfileSkinHeight, outline), skins + "Profile_mask.bmp",
              "BMP") &&
         ok;
    const struct {
        Face face;
        const char* name;
    } states[] = {{Face::Normal, "Profile_normal.jpg"},
                  {Face::Over, "Profile_over.jpg"},
                  {Face::Down, "Profile_down.jpg"}};
    for (const auto& s : states)
        ok = save(shiftedForFaces(profileScene(plate, s.face)), skins + s.name, "JPEG") && ok;
    return ok;
}

// ---- the combined key editor ----

// The five picture sets: the page panel each shows under the page picture, the tint of the
// buttons, and whether the set has a disabled picture of its own.
enum class CompositeSet { Key, Macro, Macro2, Media, Function };

struct CompositeSetLook {
    CompositeSet set;
    const char* prefix;  // file names: prefix + "_normal.jpg" ...
    const char* panelTitle;
    QColor accent;
    bool ownDisabled;
};
const CompositeSetLook kCompositeSets[] = {
    {CompositeSet::Key, "key", "Tecla", QColor(255, 130, 0), false},
    {CompositeSet::Macro, "macro", "Macro", QColor(0, 170, 255), true},
    {CompositeSet::Macro2, "macro2", "Macro", QColor(120, 120, 255), true},
    {CompositeSet::Media, "media", "Multim\u00eddia", QColor(40, 210, 80), false},
    {CompositeSet::Function, "function", "Fun\u00e7\u00e3o", QColor(230, 60, 160), false},
};

// The page panel: a recess tinted in the page's accent, with the page's name and an accent
// line.
void drawCompositePanel(QPainter& p, const QRect& area, const CompositeSetLook& look) {
    drawRecess(p, area, 6);
    QColor tint = look.accent;
    tint.setAlpha(20);
    p.fillRect(area.adjusted(4, 4, -4, -4), tint);
    p.setPen(QPen(look.accent, 2));
    p.drawLine(area.left() + 12, area.bottom() - 10, area.left() + 120, area.bottom() - 10);
    p.setFont(legendFont(11, true));
    p.setPen(look.accent);
    p.drawText(area.adjusted(0, 0, -12, -16), Qt::AlignRight | Qt::AlignBottom,
               QString::fromUtf8(look.panelTitle));
}

QImage compositeScene(const QImage& plate, const CompositeSetLook& look, Face face) {
    QImage img = plate.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.group == CompositeSkinGroup::Page)
            drawCompositePanel(p, toQRect(item.rect), look);
    }
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.group != CompositeSkinGroup::Frame && item.group != CompositeSkinGroup::Macro)
            continue;
        const QString legend = item.legend ? QString::fromUtf8(item.legend) : QString();
        drawFlatButton(p, toQRect(item.rect), legend, face);
        if (look.set != CompositeSet::Key && face != Face::Disable) {
            p.setPen(QPen(look.accent, 1));
            p.setBrush(Qt::NoBrush);
            p.drawLine(item.rect.x + 6, item.rect.y + item.rect.h - 3,
                       item.rect.x + item.rect.w - 6, item.rect.y + item.rect.h - 3);
        }
    }
    return img;
}

bool writeCompositeSkin(const QString& skins) {
    const QPolygon outline = toPolygon(g_compositeSkinOutline);
    QImage plate = drawPlate(kCompositeSkinWidth, kCompositeSkinHeight, outline, 0x434F4D50u);
    {
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kOrange, 2));
        p.drawLine(58, 44, 160, 44);
        for (const CompositeSkinItem& item : g_compositeSkinItems)
            if (item.controlId == 1127 || item.controlId == 1125)
                drawRecess(p, toQRect(item.rect).adjusted(-3, -3, 3, 3), 4);
    }
    QString ini;
    QTextStream out(&ini);
    out << "; Skin of the key editor, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=Composite_back.jpg\nMask=Composite_mask.bmp\n\n[BUTTONINFO]\n";
    for (const CompositeSkinItem& item : g_compositeSkinItems)
        if (item.key)
            out << item.key << '=' << rectValue(item.rect) << '\n';
    out.flush();
    bool ok = writeText(skins + "Composite.ini", ini);
    ok = save(compositeScene(plate, kCompositeSets[0], Face::Normal), skins + "Composite_back.jpg",
              "JPEG") &&
         ok;
    ok = save(drawMask(kCompositeSkinWidth, kCompositeSkinHeight, outline),
              skins + "Composite_mask.bmp", "BMP") &&
         ok;
    for (const CompositeSetLook& look : kCompositeSets) {
        const struct {
            Face face;
            const char* suffix;
        } faces[] = {{Face::Normal, "_normal.jpg"},
                     {Face::Over, "_over.jpg"},
                     {Face::Down, "_down.jpg"},
                     {Face::Disable, "_disable.jpg"}};
        for (const auto& f : faces) {
            if (f.face == Face::Disable && !look.ownDisabled)
                continue;
            const QString name = QString::fromUtf8(look.prefix) + f.suffix;
            ok = save(shiftedForFaces(compositeScene(plate, look, f.face)), skins + name, "JPEG") &&
                 ok;
        }
    }
    return ok;
}

// ---- icons ----

// A keyboard badge: a dark rounded square with three rows of keys; `accent` colours the rim,
// `dot` (when valid) is the attached light in the lower right corner.
QImage drawIcon(int size, const QColor& body, const QColor& accent, const QColor& keys,
                const QColor& dot) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF frame(0.5, s * 0.18, s - 1, s * 0.64);
    p.setPen(QPen(accent, qMax<qreal>(1, s / 16)));
    p.setBrush(body);
    p.drawRoundedRect(frame, s / 8, s / 8);
    p.setPen(Qt::NoPen);
    p.setBrush(keys);
    const qreal pitch = (frame.width() - s / 6) / 6;
    const qreal keyH = frame.height() / 5;
    for (int row = 0; row < 3; ++row) {
        const int count = row == 2 ? 1 : 6;
        for (int i = 0; i < count; ++i) {
            const qreal w = row == 2 ? pitch * 4 : pitch * 0.75;
            const qreal x = frame.left() + s / 12 + (row == 2 ? pitch : i * pitch);
            const qreal y = frame.top() + keyH * (0.6 + row * 1.4);
            p.drawRect(QRectF(x, y, w, keyH * 0.9));
        }
    }
    if (dot.isValid()) {
        p.setPen(QPen(QColor(10, 10, 12), qMax<qreal>(1, s / 32)));
        p.setBrush(dot);
        p.drawEllipse(QRectF(s * 0.62, s * 0.62, s * 0.36, s * 0.36));
    }
    return img;
}

// An icon file with one 32-bit image per entry (bitmap entries with their AND mask).
QByteArray icoFile(const std::vector<QImage>& images) {
    QByteArray data;
    auto put16 = [&](uint16_t v) { data.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v & 0xFFFF)), put16(uint16_t(v >> 16)); };
    std::vector<QByteArray> bodies;
    for (const QImage& source : images) {
        const QImage img = source.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        const int maskStride = ((w + 31) / 32) * 4;
        QByteArray body;
        QBuffer buf(&body);
        buf.open(QIODevice::WriteOnly);
        auto b16 = [&](uint16_t v) { buf.putChar(char(v & 0xFF)), buf.putChar(char(v >> 8)); };
        auto b32 = [&](uint32_t v) { b16(uint16_t(v & 0xFFFF)), b16(uint16_t(v >> 16)); };
        b32(40), b32(w), b32(h * 2), b16(1), b16(32), b32(0);
        b32(w * h * 4 + maskStride * h), b32(0), b32(0), b32(0), b32(0);
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y);
                buf.putChar(char(qBlue(c))), buf.putChar(char(qGreen(c)));
                buf.putChar(char(qRed(c))), buf.putChar(char(qAlpha(c)));
            }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < w; ++x)
                if (qAlpha(img.pixel(x, y)) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            buf.write(row);
        }
        bodies.push_back(body);
    }
    put16(0), put16(1), put16(uint16_t(images.size()));
    uint32_t offset = 6 + 16 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        data.append(char(images[i].width() & 0xFF)).append(char(images[i].height() & 0xFF));
        data.append(char(0)).append(char(0));
        put16(1), put16(32), put32(uint32_t(bodies[i].size())), put32(offset);
        offset += bodies[i].size();
    }
    for (const QByteArray& body : bodies)
        data.append(body);
    return data;
}

bool writeIcons(const QString& folder) {
    const QColor body(34, 35, 39), keys(214, 216, 222);
    std::vector<QImage> program, attached;
    // Largest first: a reader that takes one picture of the file takes the sharpest.
    for (int size : {48, 32, 16}) {
        program.push_back(drawIcon(size, body, kOrange, keys, QColor()));
        attached.push_back(drawIcon(size, body, kOrange, keys, kMarkGreen));
    }
    const std::vector<QImage> status = {
        drawIcon(16, kOrange, QColor(255, 214, 140), QColor(34, 35, 39), QColor())};
    bool ok = true;
    const struct {
        const char* name;
        const std::vector<QImage>* images;
    } icons[] = {{"128.ico", &program}, {"141.ico", &attached}, {"142.ico", &status}};
    for (const auto& icon : icons) {
        QFile f(folder + icon.name);
        const QByteArray bytes = icoFile(*icon.images);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "klavion_skin: cannot write %s\n", qPrintable(f.fileName()));
            ok = false;
        }
    }
    return ok;
}

// The program's icon (128's pictures) for the desktop's icon theme: Icons/klavion-<size>.png.
bool writeDesktopIcons(const QString& folder) {
    const QColor body(34, 35, 39), keys(214, 216, 222);
    bool ok = true;
    for (int size : {16, 32, 48}) {
        const QString file = folder + QStringLiteral("klavion-%1.png").arg(size);
        if (!drawIcon(size, body, kOrange, keys, QColor()).save(file, "PNG")) {
            std::fprintf(stderr, "klavion_skin: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QGuiApplication> app;
    {
#ifdef KLAVION_SKIN_LSAN
        // Qt's platform plugin keeps its screens until exit; the drawing is what a leak check
        // should see.
        __lsan::ScopedDisabler qtStartup;
#endif
        app.emplace(argc, argv);
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    const QString skins = folder + "Skins/";
    const QString icons = folder + "Icons/";
    if (!QDir().mkpath(skins) || !QDir().mkpath(icons)) {
        std::fprintf(stderr, "klavion_skin: cannot make the folders in %s\n", argv[1]);
        return 1;
    }
    bool ok = writeMainSkin(skins);
    ok = writeProfileSkin(skins) && ok;
    ok = writeCompositeSkin(skins) && ok;
    ok = writeIcons(icons) && ok;
    ok = writeDesktopIcons(icons) && ok;
    return ok ? 0 : 1;
}
