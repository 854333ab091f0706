// The top-level windows the X server maps, for the tests under a real X server (apart from the
// X headers' macros).
#include "tests/support/x_screen.h"

#include <chrono>
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that is gone by the time it is asked about is no failure of the test's.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XMappedWindows::XMappedWindows() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

XMappedWindows::~XMappedWindows() {
    if (display_)
        XCloseDisplay(display_);
}

void XMappedWindows::takeMapped(std::vector<XWindowId>* mapped) {
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == MapNotify)
            mapped->push_back(e.xmap.window);
    }
}

std::vector<XWindowId> XMappedWindows::newlyMapped() {
    std::vector<XWindowId> mapped;
    if (!display_)
        return mapped;
    XSync(display_, False);
    takeMapped(&mapped);
    return mapped;
}

std::vector<XWindowId> XMappedWindows::waitMapped(int ms) {
    std::vector<XWindowId> mapped = newlyMapped();
    if (!display_)
        return mapped;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (mapped.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd fd = {ConnectionNumber(display_), POLLIN, 0};
        if (XPending(display_) == 0 && poll(&fd, 1, static_cast<int>(left)) <= 0)
            continue;
        takeMapped(&mapped);
    }
    return mapped;
}

int XMappedWindows::newlyMappedCount() {
    return static_cast<int>(newlyMapped().size());
}

QRect XMappedWindows::geometry(XWindowId window) const {
    if (!display_)
        return {};
    XWindowAttributes a;
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Status known = XGetWindowAttributes(display_, window, &a);
    XSetErrorHandler(previous);
    if (!known || a.map_state != IsViewable)
        return {};
    return QRect(a.x, a.y, a.width, a.height);
}

QRgb XMappedWindows::screenPixel(int x, int y) const {
    return xRootPixel(display_, x, y);
}

void XMappedWindows::requestClose(XWindowId window) {
    if (!display_)
        return;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    XFlush(display_);
}
