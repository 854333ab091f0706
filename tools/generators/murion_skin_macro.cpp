// The macro page's pictures: its seven icon buttons in four looks (normal, hover, pressed,
// disabled), the command tree's five click rows and four move rows in three looks, the four
// event-row icons and the page's check boxes.
#include "murion_skin_draw.h"

#include <QPainterPath>

#include <array>
#include <functional>

namespace skin {

namespace {

using Glyph = std::function<void(QPainter&, const QRectF&)>;

QPen glyphPen(Look look) {
    const QColor colour = look == Look::Disabled ? QColor(90, 92, 95)
                          : look == Look::Normal ? QColor(200, 200, 200)
                                                 : Qt::white;
    return QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage iconButton(int w, int h, Look look, const Glyph& glyph) {
    QImage image = transparentImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawFace(p, QRectF(0.5, 0.5, w - 1, h - 1), look, 3);
    p.setPen(glyphPen(look));
    p.setBrush(Qt::NoBrush);
    glyph(p, QRectF(0, 0, w, h));
    return image;
}

// A bar across the top or bottom and an arrow towards it.
void toEdgeGlyph(QPainter& p, const QRectF& r, qreal dir) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-6, 7 * dir), c + QPointF(6, 7 * dir));
    p.drawLine(c + QPointF(0, -6 * dir), c + QPointF(0, 4 * dir));
    p.drawPolyline(QPolygonF({c + QPointF(-4, 0), c + QPointF(0, 4 * dir), c + QPointF(4, 0)}));
}
void arrowGlyph(QPainter& p, const QRectF& r, qreal dir) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(0, -6 * dir), c + QPointF(0, 6 * dir));
    p.drawPolyline(
        QPolygonF({c + QPointF(-5, 1 * dir), c + QPointF(0, 6 * dir), c + QPointF(5, 1 * dir)}));
}
void binGlyph(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-6, -5), c + QPointF(6, -5));
    p.drawLine(c + QPointF(-2, -7), c + QPointF(2, -7));
    p.drawPolyline(QPolygonF(
        {c + QPointF(-5, -5), c + QPointF(-4, 7), c + QPointF(4, 7), c + QPointF(5, -5)}));
}
void clearGlyph(QPainter& p, const QRectF& r) {  // lines struck through
    const QPointF c = r.center();
    for (int i = -1; i <= 1; ++i)
        p.drawLine(c + QPointF(-6, 4 * i), c + QPointF(6, 4 * i));
    p.drawLine(c + QPointF(-7, 7), c + QPointF(7, -7));
}

// A small mouse seen from above, `button` (0 left, 1 middle, 2 right, 3 forward, 4 backward; -1
// none) in red.
void drawMouse(QPainter& p, const QRectF& r, int button) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body(r.center().x() - r.width() * 0.3, r.top() + 1, r.width() * 0.6,
                      r.height() - 2);
    QPainterPath shell;
    shell.addRoundedRect(body, body.width() / 2, body.width() / 2);
    p.setPen(QPen(QColor(200, 200, 200), 1.2));
    p.setBrush(QColor(44, 46, 48));
    p.drawPath(shell);
    const qreal split = body.top() + body.height() * 0.42;
    p.drawLine(QPointF(body.left(), split), QPointF(body.right(), split));
    p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), split));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    const qreal half = body.width() / 2;
    switch (button) {
        case 0:
            p.drawRect(QRectF(body.left() + 1.5, body.top() + half * 0.5, half - 2.5,
                              split - body.top() - half * 0.5 - 1));
            break;
        case 2:
            p.drawRect(QRectF(body.center().x() + 1, body.top() + half * 0.5, half - 2.5,
                              split - body.top() - half * 0.5 - 1));
            break;
        case 1:
            p.drawRoundedRect(QRectF(body.center().x() - 1.5, body.top() + 2, 3, 5), 1.5, 1.5);
            break;
        case 3:
        case 4: {
            const qreal y = split + (button == 3 ? 2 : 7);
            p.drawRect(QRectF(body.left() - 1, y, 3, 4));
            break;
        }
        default:
            break;
    }
    p.restore();
}

// A command-tree row (148 x 24): a face in the look with the button's mouse at its left; the
// tree draws the text over it.
QImage clickRow(int button, Look look) {
    QImage image = transparentImage(148, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawFace(p, QRectF(0.5, 0.5, 147, 23), look, 4);
    drawMouse(p, QRectF(6, 2, 16, 20), button);
    return image;
}

// A move row (148 x 24): a face with an arrow in the direction at its left; the row widget draws
// its text and distance edit over it.
QImage moveRow(int direction, Look look) {
    QImage image = transparentImage(148, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawFace(p, QRectF(0.5, 0.5, 147, 23), look, 4);
    p.setPen(QPen(look == Look::Normal ? QColor(200, 200, 200) : Qt::white, 2, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.translate(15, 12);
    p.rotate(std::array<qreal, 4>{180, 0, 270, 90}[size_t(direction)]);
    p.drawLine(QPointF(-6, 0), QPointF(6, 0));
    p.drawPolyline(QPolygonF({QPointF(1, -5), QPointF(6, 0), QPointF(1, 5)}));
    return image;
}

// The event rows' icons (20 x 20).
QImage keyIcon(bool down) {
    QImage image = transparentImage(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(170, 172, 175), 1.2));
    p.setBrush(QColor(44, 46, 48));
    p.drawRoundedRect(QRectF(2.5, 4.5, 15, 13), 2, 2);
    p.setPen(
        QPen(down ? kRed : QColor(220, 220, 220), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal dir = down ? 1 : -1;
    p.drawLine(QPointF(10, 11 - 4 * dir), QPointF(10, 11 + 3 * dir));
    p.drawPolyline(QPolygonF({QPointF(7, 11), QPointF(10, 11 + 3 * dir), QPointF(13, 11)}));
    return image;
}
QImage mouseIcon() {
    QImage image = transparentImage(20, 20);
    QPainter p(&image);
    drawMouse(p, QRectF(3, 1, 14, 18), -1);
    return image;
}
QImage delayIcon() {
    QImage image = transparentImage(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(200, 200, 200), 1.4));
    p.setBrush(QColor(44, 46, 48));
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(10, 5));
    p.drawLine(QPointF(10, 10), QPointF(13.5, 12));
    return image;
}

}  // namespace

bool saveMacroPagePictures(const QString& folder) {
    struct IconButton {
        const char* name;
        int w, h;
        Glyph glyph;
    };
    const IconButton buttons[] = {
        // NEW and the macro DELETE share it; their captions "+" and "-" are the glyphs.
        {"add", 31, 31, [](QPainter&, const QRectF&) {}},
        {"top", 26, 30, [](QPainter& p, const QRectF& r) { toEdgeGlyph(p, r, -1); }},
        {"bottom", 26, 30, [](QPainter& p, const QRectF& r) { toEdgeGlyph(p, r, 1); }},
        {"moveup", 26, 30, [](QPainter& p, const QRectF& r) { arrowGlyph(p, r, -1); }},
        {"movedown", 26, 30, [](QPainter& p, const QRectF& r) { arrowGlyph(p, r, 1); }},
        {"delete", 26, 30, binGlyph},
        {"clear", 26, 30, clearGlyph},
    };
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
    bool ok = true;
    for (const IconButton& b : buttons) {
        for (int i = 0; i < 4; ++i) {
            ok = save(iconButton(b.w, b.h, looks[i], b.glyph), folder,
                      QLatin1String(b.name) + QString::number(i + 1) + ".png") &&
                 ok;
        }
    }
    const char* clickRows[] = {"left_click", "mid_click", "right_click", "forward", "back"};
    // The tree's button order: left, middle, right, forward, backward.
    for (int button = 0; button < 5; ++button) {
        for (int i = 0; i < 3; ++i) {
            ok = save(clickRow(button, looks[i]), folder,
                      QLatin1String(clickRows[button]) + QString::number(i + 1) + ".png") &&
                 ok;
        }
    }
    const char* moveRows[] = {"left", "right", "up", "down"};
    for (int direction = 0; direction < 4; ++direction) {
        for (int i = 0; i < 3; ++i) {
            ok = save(moveRow(direction, looks[i]), folder,
                      QLatin1String(moveRows[direction]) + QString::number(i + 1) + ".png") &&
                 ok;
        }
    }
    ok = save(keyIcon(true), folder, "iconstart11.png") && ok;
    ok = save(keyIcon(false), folder, "iconstart21.png") && ok;
    ok = save(mouseIcon(), folder, "mouse_move.png") && ok;
    ok = save(delayIcon(), folder, "icondelay.png") && ok;
    // Drawn at twice the 11 x 11 they are shown at, for the larger scales.
    ok = save(checkBox(false, 22), folder, "checkbox2-1.png") && ok;
    ok = save(checkBox(true, 22), folder, "checkbox2-2.png") && ok;
    return ok;
}

}  // namespace skin
