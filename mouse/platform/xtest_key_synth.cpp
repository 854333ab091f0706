#include "mouse/platform/xtest_key_synth.h"

#include "mouse/platform/debug_log.h"

#include <QDebug>

#include <utility>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>

XTestKeySynth::XTestKeySynth(QByteArray displayName) : displayName_(std::move(displayName)) {}

XTestKeySynth::~XTestKeySynth() {
    if (!display_)
        return;
    for (unsigned code : boundCodes_) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(display_, static_cast<int>(code), 1, &none, 1);
    }
    XSync(display_, False);
    XCloseDisplay(display_);
}

std::uint32_t XTestKeySynth::keysymOf(PcKey key) {
    switch (key) {
        case PcKey::BrowserBack:
            return XF86XK_Back;
        case PcKey::BrowserForward:
            return XF86XK_Forward;
        case PcKey::BrowserStop:
            return XF86XK_Stop;
        case PcKey::BrowserRefresh:
            return XF86XK_Refresh;
        case PcKey::BrowserFavorites:
            return XF86XK_Favorites;
        case PcKey::Control:
            return XK_Control_R;
        case PcKey::F:
            return XK_f;
    }
    return NoSymbol;
}

bool XTestKeySynth::open() {
    if (display_)
        return true;
    Display* display = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
    if (!display) {
        if (!reportedNoDisplay_)
            qCDebug(murionLog, "No X display for synthetic key presses.\n");
        reportedNoDisplay_ = true;
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        if (!reportedNoDisplay_)
            qCDebug(murionLog, "The X display has no XTest extension.\n");
        reportedNoDisplay_ = true;
        XCloseDisplay(display);
        return false;
    }
    display_ = display;
    return true;
}

unsigned XTestKeySynth::codeOf(std::uint32_t keysym) {
    if (const KeyCode code = XKeysymToKeycode(display_, keysym))
        return code;
    int first = 0, last = 0;
    XDisplayKeycodes(display_, &first, &last);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map)
        return 0;
    unsigned freeCode = 0;
    for (int code = last; code >= first && freeCode == 0; --code) {
        const KeySym* syms = map + (code - first) * perCode;
        bool unused = true;
        for (int i = 0; i < perCode; ++i)
            unused = unused && syms[i] == NoSymbol;
        if (unused)
            freeCode = static_cast<unsigned>(code);
    }
    XFree(map);
    if (freeCode == 0)
        return 0;
    KeySym sym = keysym;
    XChangeKeyboardMapping(display_, static_cast<int>(freeCode), 1, &sym, 1);
    XSync(display_, False);
    boundCodes_.push_back(freeCode);
    return freeCode;
}

bool XTestKeySynth::key(PcKey key, bool down) {
    if (!open())
        return false;
    const KeySym keysym = keysymOf(key);
    const unsigned code = codeOf(static_cast<std::uint32_t>(keysym));
    if (code == 0) {
        qCDebug(murionLog, "No key code for keysym 0x%lx.\n", static_cast<unsigned long>(keysym));
        return false;
    }
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
    return true;
}
