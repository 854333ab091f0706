#pragma once
// A text label in its own colour on no background of its own: the parent's pixels (a
// dialog's skin picture) show around the glyphs. GUI thread only.

#include "keyboard/platform/window/window.h"

class ColorStatic : public CStatic {
public:
    ColorStatic();
    // Stores the colour (white at first) and paints the control again at once.
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_crText; }
    // For labels: the text colour and a transparent text background; for every kind the
    // stock NULL_BRUSH, so nothing of the background is painted.
    HBRUSH CtlColor(CDC* dc, UINT kind) override;

private:
    COLORREF m_crText = RGB(255, 255, 255);
    CFont m_font;  // stays empty: the label keeps the font its dialog gives it
};
