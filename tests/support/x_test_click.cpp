// A synthetic left click, pointer moves and key events through the XTest extension, for the
// tests under a real X server.
#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>

bool xTestClick(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool xTestMove(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool xTestKey(unsigned keyCode, bool down) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeKeyEvent(display, keyCode, down ? True : False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}
