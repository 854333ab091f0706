// The X server's pointer control (acceleration and threshold), read and set over a display
// connection of its own, for the tests under a real X server.
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>

std::array<int, 3> xPointerControl() {
    std::array<int, 3> control{0, 0, 0};
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return control;
    XGetPointerControl(display, &control[0], &control[1], &control[2]);
    XCloseDisplay(display);
    return control;
}

bool xSetPointerControl(int numerator, int denominator, int threshold) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XChangePointerControl(display, True, True, numerator, denominator, threshold);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
