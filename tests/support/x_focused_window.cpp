// A window of another X client with the keyboard focus, for the tests under a real X server
// (apart from the X headers' macros).
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>

XFocusedWindow::XFocusedWindow() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        return;
    const Window root = DefaultRootWindow(display_);
    window_ = XCreateSimpleWindow(display_, root, 600, 600, 200, 100, 0, 0, 0xFFFFFF);
    XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapRaised(display_, window_);
    XSync(display_, False);
}

XFocusedWindow::~XFocusedWindow() {
    if (!display_)
        return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

bool XFocusedWindow::takeFocus() {
    if (!display_)
        return false;
    // A window can take the focus once it is viewable.
    for (int tries = 0; tries < 200; ++tries) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window_, &attributes) &&
            attributes.map_state == IsViewable)
            break;
        XSync(display_, False);
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window_;
}

void XFocusedWindow::takeEvents() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == KeyPress)
            presses_.push_back(e.xkey.keycode);
        else if (e.type == KeyRelease)
            releases_.push_back(e.xkey.keycode);
    }
}

std::vector<unsigned> XFocusedWindow::presses() {
    if (display_)
        takeEvents();
    return presses_;
}

std::vector<unsigned> XFocusedWindow::releases() {
    if (display_)
        takeEvents();
    return releases_;
}
