// Every product's front picture, side picture (for the products whose layout row shows the
// Front and Side view buttons) and logo (for the rows that show one), drawn from the marker
// tables the main window places its markers with, so that each marker sits on a button.
//
// The window shows a picture as a 300 x 300 square centred in the 661 x 262 label at (287, 56),
// so a base point (x, y) lies at (x - 467.5, y - 37) of the picture; pictures are drawn at twice
// that size and scaled down by the program. The label shows rows 19 to 281 of the square: each
// body, its shadow included, lies inside them with a margin, so that none is cut flat.
#include "mouse/ui/marker_tables.h"
#include "murion_skin_draw.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <string>
#include <vector>

namespace skin {

namespace {

constexpr int kPictureSize = 600;
constexpr qreal kPictureScale = kPictureSize / 300.0;
constexpr qreal kPictureLeft = 287 + (661 - 300) / 2.0;
constexpr qreal kPictureTop = 56 + (262 - 300) / 2.0;
// How far the body reaches beyond the outermost buttons, at most and at least (the buttons'
// pads reach 7 beyond their markers).
constexpr qreal kBodyMargin = 34;
constexpr qreal kLeastBodyMargin = 9;
// The part of the picture the label shows, with the margin kept free inside it.
constexpr qreal kShownTop = (300 - 262) / 2.0 * kPictureScale;
constexpr qreal kShownBottom = kPictureSize - kShownTop;
constexpr qreal kEdgeMargin = 8;
// How far the drop shadow lies right of and below the body.
constexpr qreal kShadowRight = 12;
constexpr qreal kShadowDown = 20;

QPointF toPicture(qreal x, qreal y) {
    return {(x - kPictureLeft) * kPictureScale, (y - kPictureTop) * kPictureScale};
}

QRectF toPicture(const MarkerRect& r) {
    return QRectF(toPicture(r.x, r.y), QSizeF(r.w * kPictureScale, r.h * kPictureScale));
}

// A small, stable number from the product name (a look that differs between products).
unsigned nameHash(std::string_view name) {
    unsigned h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The area that a body `margin` around its points may take those points from: the body and its
// shadow stay inside the shown part of the picture, kEdgeMargin from its edges.
QRectF roomForPoints(qreal margin) {
    const qreal left = kEdgeMargin + margin, top = kShownTop + kEdgeMargin + margin;
    return QRectF(QPointF(left, top), QPointF(kPictureSize - kEdgeMargin - margin - kShadowRight,
                                              kShownBottom - kEdgeMargin - margin - kShadowDown));
}

QPointF clamped(QPointF p, const QRectF& room) {
    return {std::clamp(p.x(), room.left(), room.right()),
            std::clamp(p.y(), room.top(), room.bottom())};
}

// The body's margin: kBodyMargin where the buttons leave room for it, less (not under
// kLeastBodyMargin) where they come near the shown part's edges.
qreal bodyMargin(const QRectF& buttons) {
    const qreal room =
        std::min({buttons.left() - kEdgeMargin, buttons.top() - kShownTop - kEdgeMargin,
                  kPictureSize - kEdgeMargin - kShadowRight - buttons.right(),
                  kShownBottom - kEdgeMargin - kShadowDown - buttons.bottom()});
    return std::clamp(room, kLeastBodyMargin, kBodyMargin);
}

// The convex hull of the points (monotone chain), counter-clockwise.
QPolygonF convexHull(std::vector<QPointF> points) {
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    const auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * points.size());
    size_t k = 0;
    for (const QPointF& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QVector<QPointF>(hull.begin(), hull.end()));
}

// A smooth convex outline around the points, `margin` beyond each.
QPainterPath roundedHull(const std::vector<QPointF>& points, qreal margin) {
    QPainterPath hull;
    hull.addPolygon(convexHull(points));
    hull.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(2 * margin);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(hull).united(hull).simplified();
}

void addCorners(std::vector<QPointF>& points, const QRectF& r) {
    points.insert(points.end(), {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()});
}

// The body with its drop shadow, shading and rim.
void drawBody(QPainter& p, const QPainterPath& body, const QColor& accent) {
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawPath(body.translated(3 * i, 5 * i));
    }
    const QRectF box = body.boundingRect();
    QRadialGradient shade(box.center() - QPointF(box.width() * 0.15, box.height() * 0.2),
                          std::max(box.width(), box.height()) * 0.75);
    shade.setColorAt(0, QColor(74, 76, 80));
    shade.setColorAt(0.6, QColor(40, 42, 45));
    shade.setColorAt(1, QColor(18, 19, 21));
    p.setBrush(shade);
    p.drawPath(body);
    // An RGB glow along the lower edge.
    p.save();
    p.setClipPath(body);
    QLinearGradient glow(box.bottomLeft() - QPointF(0, box.height() * 0.28), box.bottomLeft());
    QColor clear = accent;
    clear.setAlpha(0);
    glow.setColorAt(0, clear);
    glow.setColorAt(1, accent);
    p.setBrush(glow);
    p.drawRect(box);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 122, 126), 2.5));
    p.drawPath(body);
}

// A raised button under a marker.
void drawButton(QPainter& p, const QRectF& marker) {
    const QRectF pad = marker.adjusted(-7, -7, 7, 7);
    QLinearGradient fill(pad.topLeft(), pad.bottomLeft());
    fill.setColorAt(0, QColor(86, 88, 93));
    fill.setColorAt(1, QColor(46, 48, 52));
    p.setPen(QPen(QColor(140, 142, 146), 2));
    p.setBrush(fill);
    p.drawRoundedRect(pad, 9, 9);
}

QColor accentOf(std::string_view name) {
    QColor accent = QColor::fromHsv(int(nameHash(name) % 360), 230, 255);
    accent.setAlpha(150);
    return accent;
}

QImage frontPicture(const MarkerRow& row, std::string_view name) {
    QImage image = transparentImage(kPictureSize, kPictureSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    std::vector<QPointF> points;
    std::vector<QRectF> buttons;
    for (const MarkerRect& r : row.front())
        buttons.push_back(toPicture(r));
    QRectF up, down;
    if (row.wheelUp.placement == WheelPlacement::At)
        up = toPicture(row.wheelUp.rect);
    if (row.wheelDown.placement == WheelPlacement::At)
        down = toPicture(row.wheelDown.rect);
    for (const QRectF& r : buttons)
        addCorners(points, r);
    for (const QRectF& r : {up, down}) {
        if (!r.isEmpty())
            addCorners(points, r);
    }
    // The palm rest below the buttons, longer or shorter from one product to another.
    QRectF all;
    for (const QPointF& pt : points)
        all |= QRectF(pt, QSizeF(1, 1));
    const qreal margin = bodyMargin(all);
    const QRectF room = roomForPoints(margin);
    const qreal tail = 70 + nameHash(name) % 50;
    points.push_back(clamped(QPointF(all.left() + 10, all.bottom() + tail * 0.6), room));
    points.push_back(clamped(QPointF(all.right() - 10, all.bottom() + tail * 0.6), room));
    points.push_back(clamped(QPointF(all.center().x(), all.bottom() + tail), room));
    // A rounded nose above the main buttons, where there is room for it.
    const qreal nose = std::min(all.top(), std::max(all.top() - 18, room.top()));
    points.push_back(clamped(QPointF(all.center().x() - all.width() * 0.2, nose), room));
    points.push_back(clamped(QPointF(all.center().x() + all.width() * 0.2, nose), room));
    const QPainterPath body = roundedHull(points, margin);
    drawBody(p, body, accentOf(name));

    // The split between the two main buttons, from the top down to the wheel.
    p.save();
    p.setClipPath(body);
    const qreal splitX =
        !up.isEmpty()
            ? up.center().x()
            : (buttons.size() >= 2 ? (buttons[0].center().x() + buttons[1].center().x()) / 2
                                   : all.center().x());
    const qreal splitEnd = !up.isEmpty() ? up.top() : all.top() + 40;
    p.setPen(QPen(QColor(10, 10, 11), 3));
    p.drawLine(QPointF(splitX, 0), QPointF(splitX, splitEnd));
    p.restore();

    // The wheel between the two wheel markers, with ridges.
    if (!up.isEmpty() && !down.isEmpty()) {
        const QRectF wheel(QPointF(up.center().x() - 11, up.center().y() - 8),
                           QPointF(down.center().x() + 11, down.center().y() + 8));
        QLinearGradient fill(wheel.topLeft(), wheel.topRight());
        fill.setColorAt(0, QColor(30, 31, 33));
        fill.setColorAt(0.5, QColor(96, 98, 102));
        fill.setColorAt(1, QColor(30, 31, 33));
        p.setPen(QPen(QColor(8, 8, 9), 2));
        p.setBrush(fill);
        p.drawRoundedRect(wheel.normalized(), 10, 10);
        p.setPen(QPen(QColor(20, 20, 22), 1.5));
        const QRectF w = wheel.normalized();
        for (qreal y = w.top() + 6; y < w.bottom() - 4; y += 6)
            p.drawLine(QPointF(w.left() + 4, y), QPointF(w.right() - 4, y));
    }
    for (const QRectF& r : buttons)
        drawButton(p, r);
    return image;
}

QImage sidePicture(const MarkerRow& row, std::string_view name) {
    QImage image = transparentImage(kPictureSize, kPictureSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    std::vector<QRectF> buttons;
    for (const MarkerRect& r : row.side())
        buttons.push_back(toPicture(r));
    if (buttons.empty()) {
        // Thumb buttons in a block of three rows of four.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                buttons.push_back(QRectF(210 + 48 * c, 250 + 48 * r, 38, 38));
        }
    }
    // A side silhouette: low at the front, the hump above the thumb, the tail at the back.
    std::vector<QPointF> points = {{50, 400},  {90, 330},  {200, 230}, {330, 205},
                                   {460, 240}, {550, 340}, {550, 420}, {60, 430}};
    for (const QRectF& r : buttons)
        addCorners(points, r);
    const QPainterPath body = roundedHull(points, 24);
    drawBody(p, body, accentOf(name));
    for (const QRectF& r : buttons)
        drawButton(p, r);
    return image;
}

QImage logo(const MarkerRow& row, std::string_view name) {
    const int w = row.extras.logoWidth * 2, h = row.extras.logoHeight * 2;
    QImage image = transparentImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal mark = h * 0.42;
    const std::string product(name);
    const qreal markWidth = strokeTextWidth("ZARVEX", mark);
    drawStrokeText(p, "ZARVEX", QPointF((w - markWidth) / 2, h * 0.08), mark, QColor(235, 235, 235),
                   2.2);
    p.setPen(QPen(kRed, h * 0.04));
    p.drawLine(QPointF(w * 0.1, h * 0.6), QPointF(w * 0.9, h * 0.6));
    const qreal small = h * 0.22;
    const qreal nameWidth = strokeTextWidth(product.c_str(), small);
    drawStrokeText(p, product.c_str(), QPointF((w - nameWidth) / 2, h * 0.7), small, kGreyText,
                   2.0);
    return image;
}

}  // namespace

bool saveProductPictures(const QString& folder) {
    bool ok = true;
    for (const MarkerRow& row : MarkerLayoutTable) {
        for (std::string_view name : row.names()) {
            const QString product = QString::fromUtf8(name.data(), int(name.size()));
            ok = save(frontPicture(row, name), folder, "mouse/" + product + ".png") && ok;
            if (row.viewButtons)
                ok = save(sidePicture(row, name), folder, "mouse/" + product + "_Side.png") && ok;
            if (row.extras.logoWidth != 0)
                ok = save(logo(row, name), folder, "logo/" + product + ".png") && ok;
        }
    }
    return ok;
}

}  // namespace skin
