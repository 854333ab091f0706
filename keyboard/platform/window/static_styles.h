#pragma once
// Styles of static controls (CStatic).

#include "keyboard/platform/window/window_types.h"

constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_TYPEMASK = 0x0000001F;
// Without it a static control lets the mouse through to the window under it.
constexpr DWORD SS_NOTIFY = 0x00000100;
