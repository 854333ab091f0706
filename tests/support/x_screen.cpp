#include "tests/support/x_screen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QImage grabScreen(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage grabUntil(const std::function<bool(const QImage&)>& ready, int ms) {
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    do {
        QTest::qWait(50);
        shot = grabScreen();
    } while (!ready(shot) && clock.elapsed() < ms);
    return shot;
}

QRect boundsOfColour(const QImage& image, const QRect& area, QRgb colour) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
