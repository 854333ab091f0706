#pragma once
// Brush handles, the stock objects and the system-colour brushes, and the colour messages
// (WM_CTLCOLOR...) with which a control asks its parent how to paint. Any thread.

#include "keyboard/platform/window/gdi.h"

// A brush handle: a brush that lives at least as long as the handle is used (a stock
// brush, a system-colour brush or a brush object of the caller).
using HBRUSH = const CBrush*;

// NULL_BRUSH (a brush that paints nothing) as an HGDIOBJ; null for other numbers.
HGDIOBJ GetStockObject(int object);
// The brush of a system colour (GetSysColor), the same for every call.
HBRUSH GetSysColorBrush(int index);

// Colour messages: wParam = the control's CDC*, lParam = the control's HWND; the answer is
// the HBRUSH that paints the control's background (NULL_BRUSH: none, the parent's pixels
// stay under the control). The parent answers through CWnd::OnCtlColor, which hands the
// question to the control's CtlColor first (reflection).
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The kinds passed to OnCtlColor and CtlColor: the message minus WM_CTLCOLORMSGBOX.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// What a parent answers when neither it nor the control chose: the text in the window-text
// colour on the dialog face, and the dialog-face brush.
HBRUSH DefaultCtlColor(CDC* dc, UINT kind);
