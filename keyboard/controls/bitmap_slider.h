#pragma once
// A horizontal value slider whose whole face is one picture that the owner supplies for
// each value (the thumb already drawn) and swaps. Presses, drags, keys and the wheel give
// a new value inside the range; the parent is posted WM_BITMAPSLIDER_POS. The control
// borrows the pictures: the owner keeps each alive while the control may show it and
// frees them after the control is gone. GUI thread only.

#include "keyboard/platform/window/window.h"

// Posted to the parent: wParam = the control's id, lParam = the position (in the range).
constexpr UINT WM_BITMAPSLIDER_POS = 0x28D1;

class CBitmapSlider : public CStatic {
public:
    CBitmapSlider();
    ~CBitmapSlider() override;

    // Sizes the window to the picture (without moving it) and makes the face a blank
    // picture of that size; the picture itself is not shown. Always TRUE.
    BOOL SetBitmap(HBITMAP picture);
    // Stores the range; no redraw, and the position stays as it is.
    void SetRange(int minimum, int maximum);
    // The step of PgUp and PgDn; returns the previous one.
    int SetPageSize(int page);
    // Clamps (to the maximum first, then to the minimum), stores and shows at once;
    // posts nothing.
    void SetPos(int position);
    // Shows the picture at once; the previous one is replaced, not freed. Returns picture.
    virtual HBITMAP ChangeBitmap(HBITMAP picture);

    int GetPos() const { return m_nPos; }
    // The face shown now (the owner's picture).
    HBITMAP CurrentFace() const { return m_hCurrent; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPageSize() const { return m_nPage; }
    BOOL IsDragging() const { return m_bDragging; }
    BOOL HasClickFocus() const { return m_bClickFocus; }

    // The mouse wheel after a click in the control, until the pointer leaves it: a delta of
    // exactly 120 lowers the value by one, any other above 120 (read unsigned: every
    // backward turn too) raises it; the position is posted each time. Never eats it.
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void OnLButtonDown(UINT flags, Point p) override;
    void OnLButtonUp(UINT flags, Point p) override;
    void OnMouseMove(UINT flags, Point p) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnPaint() override;

private:
    void Redraw();
    void PostPos();
    // The value under the pointer's x, unless x is the current value's own pixel.
    void StepFromPointer(int x);

    int m_nMax = 0;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    Rect m_rcClient;
    CDC m_memDC;
    CBitmap m_blank;               // the face before the first ChangeBitmap; owned
    HBITMAP m_hCurrent = nullptr;  // the owner's picture shown now; borrowed
    BOOL m_bDragging = FALSE;
    BOOL m_bClickFocus = FALSE;
};
