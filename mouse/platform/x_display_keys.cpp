#include "mouse/platform/x_display_keys.h"

#include <QSocketNotifier>

#include <utility>

#include <X11/extensions/XInput2.h>
#include <X11/Xlib.h>

XDisplayKeys::XDisplayKeys(Handler handler) : m_Handler(std::move(handler)) {
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay)
        return;
    int event = 0, error = 0, major = 2, minor = 2;
    if (!XQueryExtension(m_pDisplay, "XInputExtension", &m_iOpcode, &event, &error) ||
        XIQueryVersion(m_pDisplay, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 2)) {
        XCloseDisplay(m_pDisplay);
        m_pDisplay = nullptr;
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, int(sizeof(bits)), bits};
    XISelectEvents(m_pDisplay, DefaultRootWindow(m_pDisplay), &mask, 1);
    // From here on every key of the display is reported.
    XSync(m_pDisplay, False);
    m_pNotifier = new QSocketNotifier(ConnectionNumber(m_pDisplay), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &XDisplayKeys::readEvents);
}

XDisplayKeys::~XDisplayKeys() {
    delete m_pNotifier;
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

void XDisplayKeys::readEvents() {
    while (XPending(m_pDisplay) > 0) {
        XEvent event;
        XNextEvent(m_pDisplay, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != m_iOpcode ||
            !XGetEventData(m_pDisplay, &cookie))
            continue;
        if (cookie.evtype == XI_RawKeyPress || cookie.evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            const bool release = cookie.evtype == XI_RawKeyRelease;
            if (!(raw->flags & XIKeyRepeat))
                m_Handler(unsigned(raw->detail), release, raw->time);
        }
        XFreeEventData(m_pDisplay, &cookie);
    }
}
