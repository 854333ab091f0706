#include "keyboard/controls/bitmap_slider.h"

#include "keyboard/platform/window/input_state.h"
#include "keyboard/platform/window/message.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kPointerOffset = 10;  // pixels added to x before the division
constexpr WORD kWheelNotch = 120;

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CBitmapSlider::CBitmapSlider() = default;

CBitmapSlider::~CBitmapSlider() {
    m_memDC.DeleteDC();
}

BOOL CBitmapSlider::SetBitmap(HBITMAP picture) {
    BITMAP info;
    if (!GetBitmapInfo(picture, &info))
        info = BITMAP{0, 0, 32};
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight;
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOMOVE);
    GetClientRect(&m_rcClient);
    m_memDC.CreateCompatibleDC(nullptr);
    m_blank.CreateBitmap32(m_rcClient.Width(), m_rcClient.Height());
    m_memDC.SelectObject(&m_blank);
    m_hCurrent = nullptr;
    return TRUE;
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
    m_nMin = minimum;
    m_nMax = maximum;
}

int CBitmapSlider::SetPageSize(int page) {
    const int old = m_nPage;
    m_nPage = page;
    return old;
}

void CBitmapSlider::SetPos(int position) {
    if (position > m_nMax)
        position = m_nMax;
    if (position < m_nMin)
        position = m_nMin;
    m_nPos = position;
    Redraw();
}

HBITMAP CBitmapSlider::ChangeBitmap(HBITMAP picture) {
    m_hCurrent = picture;
    m_memDC.SelectObject(picture);
    Redraw();
    return picture;
}

void CBitmapSlider::Redraw() {
    if (!IsWindow())
        return;
    CClientDC dc(this);
    dc.BitBlt(m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(), &m_memDC, 0,
              0, SRCCOPY);
}

void CBitmapSlider::OnPaint() {
    CPaintDC dc(this);
    dc.BitBlt(m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(), &m_memDC, 0,
              0, SRCCOPY);
}

void CBitmapSlider::PostPos() {
    if (CWnd* parent = GetParent()) {
        ::PostMessage(parent->GetSafeHwnd(), WM_BITMAPSLIDER_POS, GetDlgCtrlID(),
                      static_cast<LPARAM>(m_nPos));
    }
}

void CBitmapSlider::StepFromPointer(int x) {
    // A range without width has no mapping (it would divide by zero): the pointer does
    // nothing then.
    if (m_nMax == m_nMin || m_nWidth <= 0)
        return;
    const double range = static_cast<double>(m_nMax) - m_nMin;
    const double own = std::trunc((static_cast<double>(m_nPos) - m_nMin) / range * m_nWidth);
    if (static_cast<double>(x) == own)
        return;
    const double step = std::trunc((x + kPointerOffset) / static_cast<double>(m_nWidth) * range);
    const double value =
        std::clamp(m_nMin + step, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    SetPos(static_cast<int>(value));
    PostPos();
}

void CBitmapSlider::OnLButtonDown(UINT, Point p) {
    SetCapture(m_hWnd);
    SetFocus();
    m_bClickFocus = TRUE;
    m_bDragging = TRUE;
    StepFromPointer(p.x);
    Default();
}

void CBitmapSlider::OnMouseMove(UINT, Point p) {
    Default();
    TrackMouseEvent(m_hWnd, TME_LEAVE | TME_HOVER, 1);
    if (m_bDragging)
        StepFromPointer(p.x);
}

void CBitmapSlider::OnLButtonUp(UINT, Point) {
    ReleaseCapture();
    m_bDragging = FALSE;
    PostPos();
    Default();
}

void CBitmapSlider::OnMouseLeave() {
    m_bClickFocus = FALSE;
    Default();
}

void CBitmapSlider::OnKeyDown(UINT vk, UINT, UINT) {
    long long value = 0;
    switch (vk) {
        case VK_PRIOR:
            value = static_cast<long long>(m_nPos) - m_nPage;
            break;
        case VK_NEXT:
            value = static_cast<long long>(m_nPos) + m_nPage;
            break;
        case VK_END:
            value = m_nMax;
            break;
        case VK_HOME:
            value = m_nMin;
            break;
        case VK_LEFT:
        case VK_UP:
            value = static_cast<long long>(m_nPos) - 1;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            value = static_cast<long long>(m_nPos) + 1;
            break;
        default:
            Default();
            return;
    }
    SetPos(ClampToInt(value));
    PostPos();
    Default();
}

BOOL CBitmapSlider::PreTranslateMessage(MSG* msg) {
    if (m_bClickFocus && msg->message == WM_MOUSEWHEEL) {
        const WORD delta = HIWORD(msg->wParam);
        if (delta == kWheelNotch)
            SetPos(ClampToInt(static_cast<long long>(m_nPos) - 1));
        else if (delta > kWheelNotch)
            SetPos(ClampToInt(static_cast<long long>(m_nPos) + 1));
        PostPos();
    }
    return CStatic::PreTranslateMessage(msg);
}

LRESULT CBitmapSlider::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_GETDLGCODE:
            if (!(GetKeyState(VK_TAB) & 0x8000))
                return DLGC_WANTALLKEYS;
            return CStatic::WindowProc(msg, w, l);
        case WM_DESTROY: {
            const LRESULT r = CStatic::WindowProc(msg, w, l);
            // The owner's picture stays the owner's: the control lets go of it.
            m_hCurrent = nullptr;
            m_memDC.SelectObject(&m_blank);
            return r;
        }
        default:
            return CStatic::WindowProc(msg, w, l);
    }
}
