#include "keyboard/app/my_mem_dc.h"

CMyMemDC::CMyMemDC(CDC* target, const Rect& rectangle, BOOL copyBackground)
    : m_pDC(target), m_rect(rectangle), m_bMemDC(target && !target->IsPrinting()) {
    if (!target)
        return;
    if (!m_bMemDC) {
        // Printing: this DC draws on the target's own surface.
        ShareSurface(target);
        m_bPrinting = target->m_bPrinting;
        return;
    }
    CreateCompatibleDC(target);
    if (rectangle.IsEmpty())
        target->GetClipBox(&m_rect);
    m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyBackground) {
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target, m_rect.left,
               m_rect.top, SRCCOPY);
    }
}

CMyMemDC::~CMyMemDC() {
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                      m_rect.top, SRCCOPY);
        SelectObject(m_oldBitmap);
    } else {
        ReleaseSharedSurface();
    }
    m_bitmap.DeleteObject();
}
