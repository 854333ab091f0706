// Top-level windows and their titles, close requests and pointer buttons, for the tests under
// a real X server.
#include "tests/support/x_driver.h"

#include <cstdlib>

#include <X11/extensions/XTest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that is gone by the time it is asked about is no failure of the test's.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

QString TitleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        const QString title =
            type == utf8 && format == 8
                ? QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count))
                : QString();
        XFree(data);
        if (type == utf8)
            return title;
    }
    XTextProperty text;
    if (XGetWMName(display, window, &text) && text.value) {
        const QString title = QString::fromLocal8Bit(reinterpret_cast<const char*>(text.value),
                                                     static_cast<int>(text.nitems));
        XFree(text.value);
        return title;
    }
    return QString();
}

}  // namespace

std::vector<XTopLevel> xTopLevels() {
    std::vector<XTopLevel> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                windows.push_back({children[i], QRect(a.x, a.y, a.width, a.height),
                                   TitleOf(display, children[i])});
        }
        if (children)
            XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return windows;
}

std::vector<XTopLevel> xTopLevelsTitled(const QString& title) {
    std::vector<XTopLevel> titled;
    for (const XTopLevel& w : xTopLevels())
        if (w.title == title)
            titled.push_back(w);
    return titled;
}

bool xRequestClose(XWindowId window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

namespace {

bool Press(int x, int y, unsigned button, int times) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

}  // namespace

bool xTestButtonClick(int x, int y, unsigned button) {
    return Press(x, y, button, 1);
}

bool xTestDoubleClick(int x, int y) {
    return Press(x, y, 1, 2);
}

bool xTestWheel(int x, int y, int steps) {
    // Buttons 4 and 5 are the wheel's two directions.
    return Press(x, y, steps < 0 ? 4 : 5, std::abs(steps));
}

bool xSystemTrayOwned() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window owner =
        XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False));
    XCloseDisplay(display);
    return owner != None;
}

bool xKeysGoTo(XWindowId window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    bool goes = focus == window;
    if (focus == PointerRoot) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                      &mask);
        goes = child == window;
    }
    XCloseDisplay(display);
    return goes;
}
