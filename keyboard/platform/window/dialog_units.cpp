#include "keyboard/platform/window/dialog_units.h"

#include "keyboard/platform/window/gdi.h"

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
