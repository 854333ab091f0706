#include "keyboard/controls/png_button.h"

#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/message.h"

#include <cmath>

namespace {

constexpr size_t kMaxCaption = 259;
constexpr UINT kToolId = 1;

}  // namespace

CPngButton::CPngButton() = default;

CPngButton::~CPngButton() {
    DestroyTooltip();
}

BOOL CPngButton::SetStateImages(CDC* normal, CDC* hover, CDC* pressed, CDC* disabled, CDC* checked,
                                int) {
    m_pNormal = normal;
    m_pHover = hover;
    m_pPressed = pressed;
    m_pDisabled = disabled;
    m_pChecked = checked;
    return ImagesChanged();
}

BOOL CPngButton::SetStateImagesAt(int x, int y, CDC* normal, CDC* hover, CDC* pressed,
                                  CDC* disabled, CDC* checked, int redraw) {
    m_x = x;
    m_y = y;
    return SetStateImages(normal, hover, pressed, disabled, checked, redraw);
}

BOOL CPngButton::SetToggleImages(CDC* off, CDC* on, BOOL toggleMode, BOOL toggleOn, int) {
    m_pToggleOff = off;
    m_pToggleOn = on;
    m_bToggleMode = toggleMode;
    m_bToggleOn = toggleOn;
    return ImagesChanged();
}

BOOL CPngButton::ImagesChanged() {
    m_bHover = FALSE;
    m_bPressed = FALSE;
    m_bTracking = FALSE;
    PaintButton();
    return TRUE;
}

void CPngButton::SetChecked(BOOL checked, BOOL repaint) {
    m_bChecked = checked;
    if (repaint)
        PaintButton();
}

BOOL CPngButton::SetBorder(COLORREF colour, unsigned, BOOL on) {
    if (on == m_bBorder && colour == m_borderColour)
        return TRUE;
    m_borderColour = colour;
    m_bBorder = on;
    PaintButton();
    return TRUE;
}

void CPngButton::SetCaptionStyle(BOOL on, int pointSize, const char16_t* faceName, COLORREF normal,
                                 COLORREF hover, COLORREF pressed, COLORREF disabled,
                                 COLORREF checked, UINT drawTextFormat) {
    m_bCaption = on;
    m_pointSize = pointSize;
    m_faceName = faceName;
    m_capNormal = normal;
    m_capHover = hover;
    m_capPressed = pressed;
    m_capDisabled = disabled;
    m_capChecked = checked;
    m_format = drawTextFormat;
    Invalidate(TRUE);
}

void CPngButton::SetCaptionRotation(int escapement, BOOL rotated) {
    m_escapement = escapement;
    m_bRotated = rotated;
    Invalidate(TRUE);
}

void CPngButton::SetTooltipText(const std::u16string& text, BOOL activate) {
    if (text.empty())
        return;
    if (m_pToolTip && !m_pToolTip->IsWindow())
        m_pToolTip.reset();
    m_tooltipText = text;
    if (!m_pToolTip) {
        auto tip = std::make_unique<CToolTipCtrl>();
        if (!tip->Create(this, TTS_ALWAYSTIP))
            return;  // no window yet: the first hover makes the tool tip with the text
        tip->Activate(TRUE);
        m_pToolTip = std::move(tip);
    }
    if (m_pToolTip->GetToolCount() == 0) {
        Rect rc;
        GetClientRect(&rc);
        m_pToolTip->AddTool(this, m_tooltipText, rc, kToolId);
    }
    m_pToolTip->UpdateTipText(m_tooltipText, this, kToolId);
    m_pToolTip->SetDelayTime(TTDT_AUTOMATIC, 300);
    m_pToolTip->Activate(activate);
}

void CPngButton::DestroyTooltip() {
    m_pToolTip.reset();
}

void CPngButton::PreSubclassWindow() {
    ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CPngButton::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_LBUTTONDBLCLK)
        msg->message = WM_LBUTTONDOWN;  // a double click is a second press
    if (m_pToolTip && m_pToolTip->IsWindow())
        m_pToolTip->RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CPngButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    m_bPressed = (dis->itemState & ODS_SELECTED) ? TRUE : FALSE;
    PaintButton();
}

BOOL CPngButton::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CPngButton::OnMouseMove(UINT flags, Point p) {
    if (!m_bTracking)
        m_bTracking = TrackMouseEvent(m_hWnd, TME_LEAVE | TME_HOVER, 1);
    CButton::OnMouseMove(flags, p);
}

void CPngButton::OnMouseHover(UINT, Point) {
    m_bHover = TRUE;
    Invalidate(TRUE);
    DestroyTooltip();
    const std::u16string text = m_tooltipText;
    SetTooltipText(text, TRUE);
    if (m_pToolTip && m_pToolTip->IsWindow())
        m_pToolTip->Update();
}

void CPngButton::OnMouseLeave() {
    m_bTracking = FALSE;
    m_bHover = FALSE;
    Invalidate(TRUE);
}

LOGFONT CPngButton::CaptionLogFont(int logPixelsY) const {
    LOGFONT lf;
    lf.lfHeight = -MulDiv(m_pointSize, logPixelsY, 72);
    lf.lfWidth = 0;
    lf.lfEscapement = m_escapement;
    lf.lfOrientation = 0;
    lf.lfWeight = m_bRotated ? 956 : FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    lf.lfFaceName = m_faceName ? m_faceName : u"";
    return lf;
}

Rect CPngButton::RotatedCaptionRect(const Rect& client, Size extent, int escapement) {
    Rect r = client;
    const double a = escapement / 10.0 * 3.1415927 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const int w1 = static_cast<int>(c * extent.cx);
    const int h1 = static_cast<int>(s * extent.cx);
    const int width = r.Width();
    const int height = r.Height();
    if (w1 < width)
        r.left += (width - w1) / 2 - static_cast<int>(s * extent.cy * 0.5);
    if (h1 < height)
        r.bottom += static_cast<int>(c * extent.cy * 0.5) - (height - h1) / 2;
    return r;
}

void CPngButton::PaintButton() {
    if (!IsWindow())
        return;
    CDC* image = nullptr;
    COLORREF colour = m_capNormal;
    if (GetStyle() & WS_DISABLED) {
        image = m_pDisabled;
        colour = m_capDisabled;
    } else if (m_bToggleMode) {
        image = m_bToggleOn ? m_pToggleOn : m_pToggleOff;
    } else if (m_bPressed) {
        image = m_pPressed;
        colour = m_capPressed;
    } else if (m_bHover) {
        image = m_pHover;
        colour = m_capHover;
    } else if (m_bChecked) {
        image = m_pChecked;
        colour = m_capChecked;
    } else {
        image = m_pNormal;
    }
    m_pLastImage = image;

    Rect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    {
        CClientDC dc(this);
        if (m_bBorder) {
            CPen pen(PS_SOLID, 2, m_borderColour);
            dc.SelectObject(&pen);
            dc.SelectStockObject(NULL_BRUSH);
            dc.Rectangle(1, 1, w - 1, h - 1);
        } else if (image) {
            dc.BitBlt(0, 0, w, h, image, m_x - 1, m_y - 1, SRCCOPY);
        }
        if (m_bCaption) {
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(colour);
            CFont font;
            font.CreateFontIndirect(CaptionLogFont(dc.GetDeviceCaps(LOGPIXELSY)));
            HFONT old = dc.SelectObject(&font);
            std::u16string text = GetWindowText();
            if (text.size() > kMaxCaption)
                text.resize(kMaxCaption);
            Rect r = rc;
            if (m_bRotated)
                r = RotatedCaptionRect(rc, dc.GetTextExtent(text), m_escapement);
            dc.DrawText(text, &r, m_format);
            dc.SelectFont(old);
        }
    }
    if (m_paintCallback)
        m_paintCallback(m_hWnd, image == m_pNormal ? TRUE : FALSE);
}
