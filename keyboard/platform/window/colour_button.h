#pragma once
// The colour-picker button: it shows a colour (or, with none, its automatic colour) and,
// when clicked, a popup of colour swatches in columns with an "other" entry that opens
// the colour dialog. The parent gets BN_CLICKED only after the user picked a colour.
// The face is drawn by the overridable OnDrawBorder, OnDraw and OnDrawFocusRect. GUI
// thread only.

#include "keyboard/platform/window/window.h"

#include <string>
#include <vector>

// "No colour": the button then shows its automatic colour.
constexpr COLORREF kNoColour = 0xFFFFFFFFu;

// What the popup offers. buttonRect is the button's window rectangle on the screen.
struct ColorPopupRequest {
    HWND button = nullptr;
    Rect buttonRect;
    std::vector<COLORREF> colours;
    int columns = 0;
    COLORREF current = kNoColour;
    bool automaticEnabled = false;
    std::u16string automaticLabel;
    COLORREF automatic = kNoColour;
    bool otherEnabled = false;
    std::u16string otherLabel;
};

// Shows the popup and waits for the user. Returns TRUE with *chosen set when a colour was
// picked (kNoColour for the automatic entry), FALSE when the popup was dismissed.
class ColorPopupService {
public:
    virtual ~ColorPopupService() = default;
    virtual BOOL Choose(const ColorPopupRequest& request, COLORREF* chosen) = 0;
};

// The service in use (the Qt one unless replaced). Set returns the previous one; null
// restores the Qt one. The caller keeps ownership.
ColorPopupService* SetColorPopupService(ColorPopupService* service);
ColorPopupService* GetColorPopupService();

// The swatch colours a button starts with: 40 colours, dark to light by hue.
const std::vector<COLORREF>& DefaultSwatchColours();

class CMFCColorButton : public CButton {
public:
    CMFCColorButton();
    ~CMFCColorButton() override;

    // The colour shown (kNoColour: none); repaints when the window exists.
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_Color; }
    void EnableAutomaticButton(const char16_t* label, COLORREF automatic, BOOL enable = TRUE);
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    // The "other" entry; standardDialog has no effect (there is one colour dialog).
    void EnableOtherButton(const char16_t* label, BOOL standardDialog = TRUE, BOOL enable = TRUE);
    // Swatch columns of the popup (at least 1).
    void SetColumnsNumber(int columns);
    int GetColumnsNumber() const { return m_nColumns; }
    // Replaces the swatch colours; the palette is built again when next needed.
    void SetColors(const std::vector<COLORREF>& colours);
    const std::vector<COLORREF>& GetColors() const { return m_Colors; }

    // State, for the derived classes' drawing and for checks.
    BOOL IsPushed() const { return m_bPushed; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsCaptured() const { return m_bCaptured; }

protected:
    // Frames rect (the client rectangle) and shrinks it to the content rectangle.
    virtual void OnDrawBorder(CDC* dc, Rect& rect, UINT state);
    virtual void OnDrawFocusRect(CDC* dc, const Rect& rect);
    // Draws the content rectangle: the colour, or the automatic colour.
    virtual void OnDraw(CDC* dc, const Rect& rect, UINT state);
    // Shows the popup; after a pick the colour changes and the parent gets BN_CLICKED.
    virtual void OnShowColorPopup();
    // Builds the palette of the swatch colours.
    void RebuildPalette(CDC* dc);

    void OnPaint() override;
    void OnLButtonDown(UINT flags, Point p) override;
    void OnLButtonUp(UINT flags, Point p) override;
    void OnLButtonDblClk(UINT flags, Point p) override;
    void OnMouseMove(UINT flags, Point p) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
    // The pointer left: the hover capture ends. A focus change repaints the focus
    // rectangle.
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

    COLORREF m_Color = kNoColour;
    COLORREF m_ColorAutomatic = kNoColour;
    std::vector<COLORREF> m_Colors;
    CPalette m_Palette;
    int m_nColumns = 8;
    BOOL m_bAutomaticButton = FALSE;
    std::u16string m_strAutomaticLabel;
    BOOL m_bOtherButton = FALSE;
    std::u16string m_strOtherLabel;
    // Press and highlight state: pressed now, the press began inside, the face is lit,
    // the pointer is over the button; and whether the button holds the pointer.
    BOOL m_bPushed = FALSE;
    BOOL m_bClickedInside = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bCaptured = FALSE;

private:
    void Repaint();
};
