// Draws the skin pictures of the mouse program's DPI page and progress dialog: the check-box
// indicators (unchecked, checked), the grooves of the X and Y bars and their handles, and the
// progress dialog's panel (200 x 50, with a transparent outside that gives the dialog its
// shape). Deterministic: no fonts.
// Usage: murion_skin_pages <skin folder>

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

const QColor kRed(224, 0, 27);  // the skin's accent
const QColor kLine(62, 64, 66);
const QColor kDark(20, 21, 22);

QPolygonF chamfered(const QRectF& r, qreal cut) {
    return QPolygonF({QPointF(r.left() + cut, r.top()), QPointF(r.right() - cut, r.top()),
                      QPointF(r.right(), r.top() + cut), QPointF(r.right(), r.bottom() - cut),
                      QPointF(r.right() - cut, r.bottom()), QPointF(r.left() + cut, r.bottom()),
                      QPointF(r.left(), r.bottom() - cut), QPointF(r.left(), r.top() + cut)});
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A 16 x 16 check-box indicator: a dark square with a grey frame; checked adds a red tick.
QImage checkBox(bool checked) {
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(checked ? kRed : QColor(120, 122, 125), 1.2));
    p.setBrush(kDark);
    p.drawPolygon(chamfered(QRectF(1, 1, 14, 14), 2.5));
    if (checked) {
        p.setPen(QPen(kRed.lighter(125), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    }
    return image;
}

// A bar's groove (331 x 9): a thin track in the bar's colour on a dark channel.
QImage groove(const QColor& colour) {
    QImage image = blank(331, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1));
    p.setBrush(kDark);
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
    QImage image = blank(18, 9);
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
    QImage image = blank(200, 50);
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

bool save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "murion_skin_pages: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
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
    bool ok = save(checkBox(false), folder, "checkbox1-1.png");
    ok = save(checkBox(true), folder, "checkbox1-2.png") && ok;
    ok = save(groove(kRed), folder, "DPI_L_2.png") && ok;
    ok = save(groove(QColor(200, 200, 200)), folder, "DPI_R_1.png") && ok;
    ok = save(handle(kRed), folder, "slider-v.png") && ok;
    ok = save(handle(QColor(215, 215, 215)), folder, "slider-v2.png") && ok;
    ok = save(processPanel(), folder, "process.png") && ok;
    return ok ? 0 : 1;
}
