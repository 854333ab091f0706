#include "mouse/platform/x_key_state.h"

#include <X11/Xlib.h>

namespace {

constexpr unsigned kFirstKeyCode = 8, kLastKeyCode = 255;

// Opened at the first use; a display that could not be opened is not tried again.
Display* display() {
    static Display* const opened = XOpenDisplay(nullptr);
    return opened;
}

}  // namespace

std::optional<bool> xKeyHeldDown(unsigned keyCode) {
    if (keyCode < kFirstKeyCode || keyCode > kLastKeyCode)
        return std::nullopt;
    Display* connection = display();
    if (!connection)
        return std::nullopt;
    char keys[32] = {};
    XQueryKeymap(connection, keys);
    return (static_cast<unsigned char>(keys[keyCode / 8]) >> (keyCode % 8) & 1u) != 0;
}
