// The viewable top-level windows of the X server, for the tests under a real X server (apart
// from the X headers' macros).
#include <array>
#include <vector>

#include <X11/Xlib.h>

// x, y, width, height of each viewable child of the root window, bottom to top; empty without
// a display.
std::vector<std::array<int, 4>> xViewableTopLevels() {
    std::vector<std::array<int, 4>> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                windows.push_back({a.x, a.y, a.width, a.height});
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return windows;
}
