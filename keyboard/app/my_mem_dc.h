#pragma once
// An off-screen stand-in for a target DC for the lifetime of the object: drawing goes into
// a bitmap of the covered rectangle, in the target's coordinates, and the destruction
// copies it onto the target in one blit. On a printing target it draws on the target
// itself and leaves it alone at the end. GUI thread only.

#include "keyboard/platform/window/gdi.h"

class CMyMemDC : public CDC {
public:
    // rectangle: the covered area in the target's logical coordinates; an empty one covers
    // the target's clip box. copyBackground: start from the target's pixels there.
    CMyMemDC(CDC* target, const Rect& rectangle, BOOL copyBackground);
    ~CMyMemDC() override;

    const Rect& GetRect() const { return m_rect; }
    BOOL IsOffScreen() const { return m_bMemDC; }
    // The off-screen bitmap (null on a printing target); it belongs to this DC.
    HBITMAP GetBitmap() const { return m_bitmap.GetSafeHandle(); }

private:
    CBitmap m_bitmap;
    HBITMAP m_oldBitmap = nullptr;
    CDC* m_pDC;
    Rect m_rect;
    BOOL m_bMemDC;
};
