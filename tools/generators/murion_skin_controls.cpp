// The main window's buttons: window buttons, profile-file buttons with their icons, the
// language and Mode drop-downs, the never-shown profile buttons, the numbered markers and the
// two wheel-marker sets.
#include "murion_skin_draw.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace skin {

namespace {

using Icon = std::function<void(QPainter&, const QRectF&)>;

QImage iconButton(int w, int h, Look look, const Icon& icon) {
    QImage image = transparentImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawFace(p, QRectF(0.5, 0.5, w - 1, h - 1), look, 3);
    QPen pen(look == Look::Normal ? QColor(200, 200, 200) : Qt::white, 1.6, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    icon(p, QRectF(0, 0, w, h));
    return image;
}

// Icons drawn in the centre of the button.
void crossIcon(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
}
void minimiseIcon(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, 4));
}
void saveIcon(QPainter& p, const QRectF& r) {  // an arrow down into a tray
    const QPointF c = r.center();
    p.drawLine(c + QPointF(0, -7), c + QPointF(0, 3));
    p.drawPolyline(QPolygonF({c + QPointF(-4, -1), c + QPointF(0, 3), c + QPointF(4, -1)}));
    p.drawPolyline(
        QPolygonF({c + QPointF(-7, 2), c + QPointF(-7, 7), c + QPointF(7, 7), c + QPointF(7, 2)}));
}
void loadIcon(QPainter& p, const QRectF& r) {  // an arrow up out of a tray
    const QPointF c = r.center();
    p.drawLine(c + QPointF(0, -7), c + QPointF(0, 3));
    p.drawPolyline(QPolygonF({c + QPointF(-4, -3), c + QPointF(0, -7), c + QPointF(4, -3)}));
    p.drawPolyline(
        QPolygonF({c + QPointF(-7, 2), c + QPointF(-7, 7), c + QPointF(7, 7), c + QPointF(7, 2)}));
}
void resetIcon(QPainter& p, const QRectF& r) {  // a circular arrow
    const QPointF c = r.center();
    const QRectF ring(c.x() - 6, c.y() - 6, 12, 12);
    p.drawArc(ring, 60 * 16, 280 * 16);
    p.drawPolyline(QPolygonF({c + QPointF(1, -9), c + QPointF(4, -6), c + QPointF(1, -3)}));
}
void addIcon(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
    p.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
}
void deleteIcon(QPainter& p, const QRectF& r) {  // a bin
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-6, -5), c + QPointF(6, -5));
    p.drawLine(c + QPointF(-2, -7), c + QPointF(2, -7));
    p.drawPolyline(QPolygonF(
        {c + QPointF(-5, -5), c + QPointF(-4, 7), c + QPointF(4, 7), c + QPointF(5, -5)}));
    p.drawLine(c + QPointF(0, -2), c + QPointF(0, 4));
}
void copyIcon(QPainter& p, const QRectF& r) {  // two sheets
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 6, c.y() - 6, 8, 10));
    p.drawRect(QRectF(c.x() - 2, c.y() - 3, 8, 10));
}
void applyIcon(QPainter& p, const QRectF& r) {  // a tick
    const QPointF c = r.center();
    p.drawPolyline(QPolygonF({c + QPointF(-4, 0), c + QPointF(-1, 4), c + QPointF(4, -5)}));
}
void dropDownIcon(QPainter& p, const QRectF& r) {  // a triangle at the right end
    p.setBrush(p.pen().color());
    const qreal x = r.right() - 10, y = r.center().y();
    p.drawPolygon(QPolygonF({QPointF(x - 4, y - 2), QPointF(x + 4, y - 2), QPointF(x, y + 3)}));
}
void noIcon(QPainter&, const QRectF&) {}

// A round numbered marker, drawn at twice its usual size: selected (red) or not (dark).
QImage marker(bool selected) {
    QImage image = transparentImage(46, 46);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient fill(QPointF(18, 16), 26);
    if (selected) {
        fill.setColorAt(0, kRed.lighter(130));
        fill.setColorAt(1, kRed.darker(150));
        p.setPen(QPen(QColor(255, 220, 220), 3));
    } else {
        fill.setColorAt(0, QColor(70, 72, 76, 235));
        fill.setColorAt(1, QColor(24, 25, 27, 235));
        p.setPen(QPen(QColor(150, 152, 155), 2.5));
    }
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, 40, 40));
    return image;
}

// A wheel marker (twice its usual size) with an arrow up or down. Set 1 is round with a chevron,
// set 2 a chamfered square with a solid triangle; each selected (red) or not.
QImage wheelMarker(bool up, int set, bool selected) {
    QImage image = transparentImage(42, 42);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor fill = selected ? kRed : QColor(38, 40, 43, 235);
    const QColor line = selected ? QColor(255, 225, 225) : QColor(160, 162, 165);
    p.setPen(QPen(line, 2.5));
    p.setBrush(fill);
    const qreal dir = up ? -1 : 1;
    if (set == 1) {
        p.drawEllipse(QRectF(3, 3, 36, 36));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(line, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF(
            {QPointF(13, 21 - 4 * dir), QPointF(21, 21 + 4 * dir), QPointF(29, 21 - 4 * dir)}));
    } else {
        p.drawPolygon(chamfered(QRectF(3, 3, 36, 36), 8));
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawPolygon(QPolygonF(
            {QPointF(12, 21 - 6 * dir), QPointF(30, 21 - 6 * dir), QPointF(21, 21 + 7 * dir)}));
    }
    return image;
}

}  // namespace

bool saveMainWindowControls(const QString& folder) {
    struct IconButton {
        const char* name;
        int w, h;
        Look look;
        Icon icon;
    };
    const IconButton buttons[] = {
        {"close-1", 19, 19, Look::Normal, crossIcon},
        {"close-2", 19, 19, Look::Hover, crossIcon},
        {"close-3", 19, 19, Look::Pressed, crossIcon},
        {"min-1", 19, 19, Look::Normal, minimiseIcon},
        {"min-2", 19, 19, Look::Hover, minimiseIcon},
        {"min-3", 19, 19, Look::Pressed, minimiseIcon},
        {"profile_import1", 31, 24, Look::Normal, saveIcon},
        {"profile_import2", 31, 24, Look::Hover, saveIcon},
        {"profile_export1", 31, 24, Look::Normal, loadIcon},
        {"profile_reset1", 31, 24, Look::Normal, resetIcon},
        {"profile_reset2", 31, 24, Look::Hover, resetIcon},
        {"profile_add1", 31, 24, Look::Normal, addIcon},
        {"profile_add2", 31, 24, Look::Hover, addIcon},
        {"profile_del1", 31, 24, Look::Normal, deleteIcon},
        {"profile_del2", 31, 24, Look::Hover, deleteIcon},
        {"profile_copy1", 31, 24, Look::Normal, copyIcon},
        {"profile_copy2", 31, 24, Look::Hover, copyIcon},
        {"profile_apply1", 16, 22, Look::Normal, applyIcon},
        {"lang", 105, 20, Look::Normal, dropDownIcon},
        {"MouseMenu", 150, 20, Look::Normal, dropDownIcon},
        {"profilesel", 150, 29, Look::Normal, dropDownIcon},
        {"ProfileButton-1", 100, 24, Look::Normal, noIcon},
        {"ProfileButton-2", 100, 24, Look::Hover, noIcon},
        {"ProfileButton-3", 100, 24, Look::Pressed, noIcon},
    };
    bool ok = true;
    for (const IconButton& b : buttons) {
        ok = save(iconButton(b.w, b.h, b.look, b.icon), folder,
                  QLatin1String(b.name) + QLatin1String(".png")) &&
             ok;
    }
    ok = save(marker(false), folder, "btn_1.png") && ok;
    ok = save(marker(true), folder, "btn_2.png") && ok;
    // Set 1: 2 selected, 1 not; set 2: 4 selected, 3 not.
    for (int set = 1; set <= 2; ++set) {
        const int first = set == 1 ? 1 : 3;
        for (int selected = 0; selected <= 1; ++selected) {
            const QString number = QString::number(first + selected);
            ok = save(wheelMarker(true, set, selected), folder, "btn_up" + number + ".png") && ok;
            ok =
                save(wheelMarker(false, set, selected), folder, "btn_down" + number + ".png") && ok;
        }
    }
    return ok;
}

}  // namespace skin
