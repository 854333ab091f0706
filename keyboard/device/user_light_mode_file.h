#pragma once

// The user lighting-mode files: one INI file per keyboard profile, g_userModePrefix + profile
// + ".userd", holding the ten user modes of the per-key colour effect. Missing files, sections
// and keys read as the defaults; writes that fail are not reported. Colours are 0x00BBGGRR.
// Any thread (the INI layer serialises its writes); the lighting editor calls them on the UI
// thread.

#include "keyboard/platform/window/window_types.h"

#include <string>
#include <string_view>

// g_userModePrefix + profile + ".userd"; "" while g_userModePrefix is unset.
std::u16string UserModeFilePath(int profile);
// The template that comes with the program: g_templateModePrefix + "3" + ".userd".
std::u16string TemplateModeFilePath();

// Copies the template byte for byte over the profile's file (SeedUserModeFile) or over the
// files of profiles 0, 1 and 2 (SeedUserModeFiles). False when the template cannot be read or
// a file cannot be written; a file that could not be written keeps its previous content.
bool SeedUserModeFile(int profile);
bool SeedUserModeFiles();

// [PRESENTMODE] "mode": the selected user mode (default 0).
int ReadPresentMode(int profile);
void WritePresentMode(int profile, int mode);

// [MODENAME] "<mode>": the mode's name (default "0").
std::u16string ReadModeName(int profile, int mode);
void WriteModeName(int profile, int mode, std::u16string_view name);

// [Mode<mode>] "<led>" = "r,g,b,flag" (default "255,0,0,1"). The flag reads as 0 or 1 (any
// non-zero number is 1); the write stores the caller's flag as it is. Both return 1.
int ReadModeKeyColor(int profile, int mode, int led, COLORREF* color, int* flag);
int WriteModeKeyColor(int profile, int mode, int led, COLORREF color, int flag);

// [Mode<mode>] "tool" (default 0), "jcolor" the base colour and "color" the paint colour
// ("r,g,b", default "0,0,0"). WriteModeColors returns 1.
void ReadModeColors(int profile, int mode, int* tool, COLORREF* baseColor, COLORREF* paintColor);
int WriteModeColors(int profile, int mode, int tool, COLORREF baseColor, COLORREF paintColor);
