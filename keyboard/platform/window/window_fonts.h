#pragma once
// The font messages and the stock fonts. WM_SETFONT (wParam: the font, borrowed; LOWORD of
// lParam: repaint) gives a window the font it draws its text in; WM_GETFONT answers it.
// Stock font handles belong to the layer: the same handle on every call, made again should
// someone delete it. GUI thread.

#include "keyboard/platform/window/window_types.h"

constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;

constexpr int ANSI_VAR_FONT = 12;
constexpr int DEFAULT_GUI_FONT = 17;

// The stock font of that id, or null for another id.
HFONT GetStockFont(int id);
