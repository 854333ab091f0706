#include "keyboard/controls/color_static.h"

ColorStatic::ColorStatic() = default;

void ColorStatic::SetTextColor(COLORREF colour) {
    m_crText = colour;
    RedrawWindow();
}

HBRUSH ColorStatic::CtlColor(CDC* dc, UINT kind) {
    if (kind == CTLCOLOR_STATIC && dc) {
        dc->SetTextColor(m_crText);
        dc->SetBkMode(TRANSPARENT);
    }
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
