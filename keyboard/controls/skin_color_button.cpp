#include "keyboard/controls/skin_color_button.h"

#include "keyboard/platform/window/input_state.h"

namespace {

constexpr COLORREF kPanelColour = 0x8B9294;  // red 148, green 146, blue 139

}  // namespace

CSkinColorBtn::CSkinColorBtn() = default;

CSkinColorBtn::~CSkinColorBtn() = default;

Rect CSkinColorBtn::SwatchRect(const Rect& rect) {
    Rect r{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    r.right = (rect.right + 1) / 2 + 5;
    return r;
}

Rect CSkinColorBtn::PanelRect(const Rect& rect) {
    Rect r{rect.left - 1, rect.top - 2, rect.right + 1, rect.bottom + 2};
    r.left = (rect.right + 1) / 2 + (rect.left - 1) + 3;
    return r;
}

void CSkinColorBtn::TrianglePoints(const Rect& rect, Point points[3]) {
    const int right = rect.right + 1;
    const int middle = ((rect.bottom + 1) - (rect.top - 1)) / 2;
    points[0] = Point{right - 11, middle - 2};
    points[1] = Point{right - 5, middle - 2};
    points[2] = Point{right - 8, middle + 1};
}

void CSkinColorBtn::OnDrawBorder(CDC* dc, Rect& rect, UINT state) {
    CMFCColorButton::OnDrawBorder(dc, rect, state);
}

void CSkinColorBtn::OnDrawFocusRect(CDC* dc, const Rect& rect) {
    CMFCColorButton::OnDrawFocusRect(
        dc, Rect{rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3});
}

void CSkinColorBtn::OnDraw(CDC* dc, const Rect& rect, UINT state) {
    if (!m_Palette.IsCreated())
        RebuildPalette(dc);
    CPalette* oldPalette = dc->SelectPalette(&m_Palette, FALSE);
    dc->RealizePalette();
    if (!m_Palette.IsCreated())
        RebuildPalette(dc);

    const COLORREF colour = m_Color == kNoColour ? m_ColorAutomatic : m_Color;
    const Rect swatch = SwatchRect(rect);
    const COLORREF frame = GetSysColor(COLOR_BTNHIGHLIGHT);
    dc->Draw3dRect(swatch, frame, frame);
    // Screens here always have more than 8 bits, so the colour never becomes a palette
    // index.
    if (colour != kNoColour && !(state & ODS_DISABLED)) {
        CBrush fill(colour);
        dc->FillRect(swatch, &fill);
    }

    dc->FillSolidRect(PanelRect(rect), kPanelColour);

    Point triangle[3];
    TrianglePoints(rect, triangle);
    const CBrush oldBrush = dc->GetCurrentBrush();
    CBrush black(RGB(0, 0, 0));
    dc->SelectObject(&black);
    dc->Polygon(triangle, 3);
    dc->SelectObject(&oldBrush);

    dc->SelectPalette(oldPalette, FALSE);
}

void CSkinColorBtn::OnShowColorPopup() {
    const HWND self = m_hWnd;
    CMFCColorButton::OnShowColorPopup();
    if (::IsWindow(self))
        Invalidate(TRUE);
}

void CSkinColorBtn::OnKillFocus(CWnd* next) {
    Default();
    (void)next;
    if (m_bCaptured) {
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        m_bCaptured = FALSE;
    }
    m_bPushed = FALSE;
    m_bClickedInside = FALSE;
    m_bHighlighted = FALSE;
    m_bHover = FALSE;
    Invalidate(TRUE);
    UpdateWindow();
}

void CSkinColorBtn::OnSetFocus(CWnd* old) {
    Default();
    (void)old;
}

void CSkinColorBtn::OnMouseMove(UINT flags, Point p) {
    TrackMouseEvent(m_hWnd, TME_LEAVE | TME_HOVER, 0);
    CMFCColorButton::OnMouseMove(flags, p);
}

void CSkinColorBtn::OnMouseHover(UINT, Point) {
    Default();
}

void CSkinColorBtn::OnMouseLeave() {
    Invalidate(TRUE);
    Default();
}
