// The program's icons: Icons/128.ico, 141.ico and 142.ico, and its desktop icons as PNG.

#include "tools/generators/klavion_skin_draw.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace klavion_skin {

namespace {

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

}  // namespace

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

}  // namespace klavion_skin
