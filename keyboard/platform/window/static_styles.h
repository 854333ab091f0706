#pragma once
// Styles of static controls (CStatic).

#include "keyboard/platform/window/window_types.h"

constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_TYPEMASK = 0x0000001F;
// Without it a static control lets the mouse through to the window under it.
constexpr DWORD SS_NOTIFY = 0x00000100;
constexpr DWORD SS_NOPREFIX = 0x00000080;
// One line of text centred vertically.
constexpr DWORD SS_CENTERIMAGE = 0x00000200;

// The notification of a static with SS_NOTIFY pressed with the left button (WM_COMMAND to
// the parent, which offers it to the static first).
constexpr UINT STN_CLICKED = 0;
