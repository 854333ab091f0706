// The paints of top-level windows as the X server receives them, for the timing programs under a
// real X server (apart from the X headers' macros).
#include "tests/support/x_screen.h"

#include <algorithm>
#include <map>
#include <poll.h>

#include <X11/extensions/Xdamage.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that is gone by the time it is watched or asked about is no failure of the caller's.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Paints closer together than this are one paint (one frame flushed in several pieces).
constexpr double kOnePaintMs = 30;
// How often a mapped window not yet seen drawn is looked at without a paint: a paint that came
// before its damage object was made is seen this late.
constexpr int kUnseenPaintMs = 50;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

XWindowPaints::XWindowPaints() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        return;
    int errorBase = 0, major = 1, minor = 1;
    if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase) ||
        !XDamageQueryVersion(display_, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

XWindowPaints::~XWindowPaints() {
    if (display_)
        XCloseDisplay(display_);
}

void XWindowPaints::watch(XWindowId window) {
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
    XSetErrorHandler(previous);
}

bool XWindowPaints::follow(QSize size, std::chrono::steady_clock::time_point start,
                           const std::function<bool(const QRect&)>& drawn, int quietMs,
                           const std::function<int()>& leftMs, Times* times) {
    *times = Times{};
    if (!display_)
        return false;
    const Window root = DefaultRootWindow(display_);
    std::map<Window, QRect> topLevels;
    Window target = 0;
    double lastPaint = -1;
    const auto done = [&] {
        if (times->drawn < 0)
            return false;
        return quietMs == 0 || MsSince(start) - lastPaint >= quietMs;
    };
    const auto painted = [&](double at) {
        if (times->firstPaint < 0)
            times->firstPaint = at;
        if (lastPaint < 0 || at - lastPaint >= kOnePaintMs)
            ++times->paints;
        lastPaint = at;
        times->settled = at;
    };
    const auto lookDrawn = [&](double at) {
        if (times->drawn < 0 && drawn(topLevels[target]))
            times->drawn = at;
    };
    while (!done()) {
        while (XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            const double at = MsSince(start);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                topLevels[e.xcreatewindow.window] =
                    QRect(e.xcreatewindow.x, e.xcreatewindow.y, e.xcreatewindow.width,
                          e.xcreatewindow.height);
                watch(e.xcreatewindow.window);
            } else if (e.type == ConfigureNotify && topLevels.count(e.xconfigure.window)) {
                topLevels[e.xconfigure.window] =
                    QRect(e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height);
            } else if (e.type == DestroyNotify) {
                topLevels.erase(e.xdestroywindow.window);
            } else if (e.type == MapNotify && target == 0 && topLevels.count(e.xmap.window) &&
                       topLevels[e.xmap.window].size() == size) {
                target = e.xmap.window;
                times->mapped = at;
            } else if (e.type == damageEvent_ + XDamageNotify) {
                const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&e);
                XDamageSubtract(display_, damage->damage, None, None);
                if (target != 0 && damage->drawable == target) {
                    painted(at);
                    lookDrawn(at);
                }
            }
        }
        XFlush(display_);
        if (done())
            break;
        const int left = leftMs();
        if (left <= 0)
            return false;
        int wait = left;
        if (target != 0 && times->drawn < 0)
            wait = std::min(wait, kUnseenPaintMs);
        else if (times->drawn >= 0)
            wait = std::min(wait, std::max(1, int(quietMs - (MsSince(start) - lastPaint))));
        pollfd fd = {ConnectionNumber(display_), POLLIN, 0};
        if (XPending(display_) == 0 && poll(&fd, 1, wait) == 0 && target != 0 && times->drawn < 0) {
            // No paint seen, yet the window may show its pixels (painted before it was watched).
            const double at = MsSince(start);
            lookDrawn(at);
            if (times->drawn >= 0 && times->firstPaint < 0)
                painted(at);
        }
    }
    return true;
}

QRgb XWindowPaints::screenPixel(int x, int y) const {
    return xRootPixel(display_, x, y);
}
