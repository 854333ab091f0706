#pragma once
// The lighting editor's colour button: a colour button whose face the program draws, a
// colour swatch on the left, a grey panel on the right with a small black drop-down
// triangle, the focus rectangle moved outwards, and a repaint whenever the pointer
// leaves. GUI thread only.

#include "keyboard/platform/window/colour_button.h"

class CSkinColorBtn : public CMFCColorButton {
public:
    CSkinColorBtn();
    ~CSkinColorBtn() override;

    // The face's pieces for the content rectangle rect: the swatch, the panel and the
    // three points of the triangle.
    static Rect SwatchRect(const Rect& rect);
    static Rect PanelRect(const Rect& rect);
    static void TrianglePoints(const Rect& rect, Point points[3]);

protected:
    void OnDrawBorder(CDC* dc, Rect& rect, UINT state) override;
    void OnDrawFocusRect(CDC* dc, const Rect& rect) override;
    void OnDraw(CDC* dc, const Rect& rect, UINT state) override;
    void OnShowColorPopup() override;

    void OnKillFocus(CWnd* next) override;
    void OnSetFocus(CWnd* old) override;
    void OnMouseMove(UINT flags, Point p) override;
    void OnMouseHover(UINT flags, Point p) override;
    void OnMouseLeave() override;
};
