#include "mouse/platform/x_pointer_control.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include <X11/Xlib.h>

namespace {

// Speed s is an acceleration of s / kDenominator; kDefaultSpeed is the X server's default.
constexpr int kDenominator = 5;
constexpr int kDefaultSpeed = 10;
// XChangePointerControl's value for "the server's default".
constexpr int kServerDefault = -1;

Display* openDisplay(const QByteArray& name) {
    return XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
}

// The speed that the display's pointer control reads as; 0 when it holds no acceleration.
int speedOf(Display* display) {
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);
    if (denominator <= 0 || numerator <= 0)
        return 0;
    const double speed = std::clamp(double(kDenominator) * numerator / denominator,
                                    double(kMinPointerSpeed), double(kMaxPointerSpeed));
    return static_cast<int>(std::lround(speed));
}

}  // namespace

XPointerControlSpeed::XPointerControlSpeed(QByteArray displayName)
    : displayName_(std::move(displayName)) {}

int XPointerControlSpeed::set(int speed) {
    if (speed < kMinPointerSpeed || speed > kMaxPointerSpeed)
        return EINVAL;
    Display* display = openDisplay(displayName_);
    if (!display)
        return ENODEV;
    if (speedOf(display) != speed) {
        if (speed == kDefaultSpeed)
            XChangePointerControl(display, True, True, kServerDefault, kServerDefault,
                                  kServerDefault);
        else  // the threshold stays the user's
            XChangePointerControl(display, True, False, speed, kDenominator, 0);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}

int XPointerControlSpeed::get() {
    Display* display = openDisplay(displayName_);
    if (!display)
        return 0;
    const int speed = speedOf(display);
    XCloseDisplay(display);
    return speed;
}
