#pragma once
// Pointer shapes. The layer asks the window under the pointer for its shape with
// WM_SETCURSOR (wParam: that window; lParam: HTCLIENT and the mouse message) before every
// mouse move and press it delivers. The default processing asks the parent first
// (a parent answering TRUE decides), then shows the arrow; a window that answers without
// the default processing and sets no cursor leaves the pointer as it was. GUI thread.

#include "keyboard/platform/window/window_types.h"

typedef struct HCURSOR__* HCURSOR;

constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT HTCLIENT = 1;

// System cursor ids.
constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_HAND = 32649;

// The desktop's cursor of that id (the same handle every time, never destroyed), or null
// when the desktop has none.
HCURSOR LoadSystemCursor(UINT id);
// A cursor of the caller's own with the same shape; null for a dead handle.
HCURSOR CopyCursor(HCURSOR cursor);
// Frees a copy; FALSE for a system cursor, a dead or a null handle.
BOOL DestroyCursor(HCURSOR cursor);
// Shows the cursor over the window the pointer is in (null: no pointer shape); returns the
// cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Whether the desktop lacks the system cursor of that id (a cursor theme without it);
// LoadSystemCursor then gives null. Tests set it.
void SetSystemCursorMissing(UINT id, bool missing);
