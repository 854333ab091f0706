// A part of the screen read over a display connection of its own, for the tests under a real X
// server (apart from the X headers' macros).
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A position off the screen is no failure of the caller's: it reads as 0.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

QImage xGrabArea(const QRect& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage image;
    XImage* grab = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(),
                             unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (grab) {
        image = QImage(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const unsigned long pixel = XGetPixel(grab, x, y);
                image.setPixel(x, y, 0xFF000000u | (pixel & 0xFFFFFFu));
            }
        }
        XDestroyImage(grab);
    }
    XCloseDisplay(display);
    return image;
}

QRgb xRootPixel(Display* display, int x, int y) {
    if (!display)
        return 0;
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    XSetErrorHandler(previous);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<QRgb>(pixel & 0xFFFFFF);
}
