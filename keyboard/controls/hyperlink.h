#pragma once
// A static text turned into a web link: drawn in the link colour, red and underlined while
// the pointer is over it, the address as its tool tip, opened with the desktop's web
// opener when clicked, in the visited colour after a successful open. Only absolute http
// and https addresses are opened; anything else, and an opener that cannot start, is an
// open failure: a beep and a message box that explains the code. The object outlives its
// windows: colours, flags, fonts and cursor carry over to the next window; only the tool
// tip is made anew. GUI thread only.

#include "keyboard/platform/window/cursor.h"
#include "keyboard/platform/window/window.h"

#include <string>

// Results of OpenLink above 32 mean success; these are the failure codes it gives.
constexpr int SE_ERR_FNF = 2;       // the opener could not be started
constexpr int SE_ERR_NOASSOC = 31;  // not an address that is opened

class CHyperLink : public CStatic {
public:
    CHyperLink();
    ~CHyperLink() override;

    // Stores the address; with a window, refits it and gives the tool tip the address.
    // The window text is the caller's.
    void SetLinkAddress(const std::u16string& url);
    const std::u16string& GetLinkAddress() const { return m_strURL; }
    // Sizes the window to its text measured in the underlined font, keeping its
    // alignment (SS_CENTER, SS_RIGHT, SS_CENTERIMAGE).
    void FitToText();
    // Takes the desktop's pointing hand, once; without one there is no link cursor.
    void LoadHandCursor();
    void MarkVisited(BOOL visited);
    // Opens the address (showCommand has no effect here); above 32 on success, else
    // SE_ERR_NOASSOC or SE_ERR_FNF.
    int OpenLink(const std::u16string& url, int showCommand);
    // The message box of a failed open, "Unable to open hyperlink:" and the code's text.
    void ShowOpenFailure(int code);
    // The text of a failure code.
    static std::u16string OpenFailureText(int code);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
    BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

    // State, for checks.
    BOOL IsHovering() const { return m_bOverControl; }
    BOOL IsVisited() const { return m_bVisited; }
    HCURSOR GetLinkCursor() const { return m_hLinkCursor; }
    HFONT GetUnderlineFont() const { return m_UnderlineFont.GetSafeHandle(); }
    HFONT GetNormalFont() const { return m_StdFont.GetSafeHandle(); }
    const CToolTipCtrl& GetToolTip() const { return m_ToolTip; }

    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kToolId = 1;

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, Point p) override;
    void OnTimer(UINT_PTR id) override;

private:
    void OnClicked();

    COLORREF m_crLinkColour = RGB(0, 0, 238);
    COLORREF m_crVisitedColour = RGB(85, 26, 139);
    COLORREF m_crHoverColour = RGB(255, 0, 0);
    BOOL m_bOverControl = FALSE;
    BOOL m_bVisited = FALSE;
    BOOL m_bAdjustToFit = TRUE;
    std::u16string m_strURL;
    CFont m_UnderlineFont;
    CFont m_StdFont;
    HCURSOR m_hLinkCursor = nullptr;
    CToolTipCtrl m_ToolTip;
    UINT_PTR m_nTimerID = kHoverTimer;
    BOOL m_bFontsPending = TRUE;
};
