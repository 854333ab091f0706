#pragma once
// A single-line edit box. Its text is the window text (GetWindowText, SetWindowText); a
// change of it, typed or set by the program, notifies the parent with WM_COMMAND (id,
// EN_CHANGE); setting the text it already holds notifies nothing. Key
// messages of the box pass the pre-translate hooks of the box and its parents before the
// box handles them. GUI thread only.

#include "keyboard/platform/window/window.h"

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

// Edit messages and notifications.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EN_CHANGE = 0x0300;

class QLineEdit;

class CEdit : public CWnd {
public:
    // The styles take effect as the box is made: ES_CENTER or ES_RIGHT align the text;
    // ES_NUMBER lets only digits be typed; without ES_AUTOHSCROLL typing stops at the
    // box's width; with ES_READONLY nothing can be typed (the program still sets the text).
    BOOL Create(DWORD style, const Rect& rect, CWnd* parent, UINT id);
    // At most limit characters can be typed (0: the most there can be). Text already longer
    // stays; it can only shrink.
    void SetLimitText(UINT limit);
    UINT GetLimitText() const { return limit_; }
    // Selects from start to end; end -1 selects to the end, start -1 removes the selection.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    // The window's font, which the box also shows its text in.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    void SetFont(HFONT font, BOOL redraw = TRUE);

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void PreSubclassWindow() override;

private:
    // The box's line edit, made now for a box made hidden that was neither shown nor used yet.
    QLineEdit* LineEdit();

    UINT limit_ = 30000;
};
