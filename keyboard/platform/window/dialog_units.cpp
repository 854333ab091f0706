#include "keyboard/platform/window/dialog_units.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}

}  // namespace

int DialogUnitsToPixelsX(int units) {
    return MulDiv(units, 6, 4);
}

int DialogUnitsToPixelsY(int units) {
    return MulDiv(units, 13, 8);
}

Rect DialogUnitRect(int x, int y, int cx, int cy) {
    const int left = DialogUnitsToPixelsX(x);
    const int top = DialogUnitsToPixelsY(y);
    return Rect{left, top, left + DialogUnitsToPixelsX(cx), top + DialogUnitsToPixelsY(cy)};
}
