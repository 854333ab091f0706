// A part of the screen read over a display connection of its own, for the tests under a real X
// server (apart from the X headers' macros).
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
