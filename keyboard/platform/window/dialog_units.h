#pragma once
// Dialog templates written in dialog units, as the keyboard program's dialogs are: with
// the 8-point "MS Shell Dlg" font a horizontal unit is 1.5 pixels and a vertical one
// 1.625 pixels (rounded to the nearest pixel, halves away from zero).

#include "keyboard/platform/window/window_types.h"

// Dialog styles that templates name; windows here take their look from WS_ styles only.
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD WS_GROUP = 0x00020000;

int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
// The rectangle of an item at (x, y) of cx x cy dialog units, in pixels.
Rect DialogUnitRect(int x, int y, int cx, int cy);
