#include "mouse/platform/x_pointer_control.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace {

constexpr int kDenominator = 10;
constexpr int kThreshold = 1;

Display* openDisplay(const QByteArray& name) {
    return XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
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
    XChangePointerControl(display, True, True, speed, kDenominator, kThreshold);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int XPointerControlSpeed::get() {
    Display* display = openDisplay(displayName_);
    if (!display)
        return 0;
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);
    XCloseDisplay(display);
    if (denominator <= 0 || numerator <= 0)
        return 0;
    const double speed = std::clamp(10.0 * numerator / denominator, double(kMinPointerSpeed),
                                    double(kMaxPointerSpeed));
    return static_cast<int>(std::lround(speed));
}
