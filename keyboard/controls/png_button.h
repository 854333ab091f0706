#pragma once
// The owner-drawn image button: its face is copied from whole-dialog state pictures that
// the owning dialog draws into memory DCs and lends to the button, at the button's
// position in those pictures. It can draw a plain frame instead, a caption (also
// rotated), a tool tip, tracks hover, and reports every paint to a callback. State
// changes paint at once. GUI thread only.

#include "keyboard/platform/window/window.h"

#include <memory>
#include <string>

// Called after every paint with the button's window and whether the normal image was the
// one drawn.
using PngButtonPaintFn = void (*)(HWND button, BOOL normalImageDrawn);

class CPngButton : public CButton {
public:
    CPngButton();
    ~CPngButton() override;

    BOOL SetStateImages(CDC* normal, CDC* hover, CDC* pressed, CDC* disabled, CDC* checked,
                        int redraw);
    BOOL SetStateImagesAt(int x, int y, CDC* normal, CDC* hover, CDC* pressed, CDC* disabled,
                          CDC* checked, int redraw);
    BOOL SetToggleImages(CDC* off, CDC* on, BOOL toggleMode, BOOL toggleOn, int redraw);
    void SetChecked(BOOL checked, BOOL repaint);
    // level has no effect on the button. A border whose colour and state stay as they are
    // is not painted again.
    BOOL SetBorder(COLORREF colour, unsigned level, BOOL on);
    // faceName is kept, not copied: it must outlive the button.
    void SetCaptionStyle(BOOL on, int pointSize, const char16_t* faceName, COLORREF normal,
                         COLORREF hover, COLORREF pressed, COLORREF disabled, COLORREF checked,
                         UINT drawTextFormat);
    void SetCaptionRotation(int escapement, BOOL rotated);
    void SetTooltipText(const std::u16string& text, BOOL activate);
    void DestroyTooltip();
    void SetPaintCallback(PngButtonPaintFn callback) { m_paintCallback = callback; }
    void Repaint() { PaintButton(); }
    // Paints the face, frame and caption through a client DC, inside or outside a paint.
    void PaintButton();

    // The caption font for the current style at the DC's resolution.
    LOGFONT CaptionLogFont(int logPixelsY) const;
    // The caption rectangle of a rotated caption of the given extent in the client
    // rectangle.
    static Rect RotatedCaptionRect(const Rect& client, Size extent, int escapement);

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    // State, for the dialogs and for checks.
    int m_keyMarks[3] = {0, 0, 0};
    bool IsHover() const { return m_bHover; }
    bool IsChecked() const { return m_bChecked; }
    bool HasBorder() const { return m_bBorder; }
    COLORREF BorderColour() const { return m_borderColour; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip.get(); }
    const std::u16string& GetTooltipText() const { return m_tooltipText; }
    bool HasCaption() const { return m_bCaption; }
    bool IsCaptionRotated() const { return m_bRotated; }
    // The image chosen by the last paint.
    CDC* GetLastImage() const { return m_pLastImage; }

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, Point p) override;
    void OnMouseHover(UINT flags, Point p) override;
    void OnMouseLeave() override;

private:
    // After new images: hover, pressed and tracking end, and the button paints at once.
    BOOL ImagesChanged();

    CDC* m_pNormal = nullptr;
    CDC* m_pHover = nullptr;
    CDC* m_pPressed = nullptr;
    CDC* m_pDisabled = nullptr;
    CDC* m_pChecked = nullptr;
    CDC* m_pToggleOff = nullptr;
    CDC* m_pToggleOn = nullptr;
    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bToggleMode = FALSE;
    BOOL m_bToggleOn = FALSE;
    int m_x = 0;
    int m_y = 0;
    BOOL m_bCaption = FALSE;
    int m_pointSize = 8;
    const char16_t* m_faceName = u"Tahoma Unicode MS";
    COLORREF m_capNormal = 0, m_capHover = 0, m_capPressed = 0, m_capDisabled = 0, m_capChecked = 0;
    UINT m_format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    int m_escapement = 0;
    BOOL m_bRotated = FALSE;
    PngButtonPaintFn m_paintCallback = nullptr;
    std::u16string m_tooltipText;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    BOOL m_bBorder = FALSE;
    COLORREF m_borderColour = 0;
    CDC* m_pLastImage = nullptr;
};
