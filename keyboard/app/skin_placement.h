#pragma once

// Placement of dialog controls from a skin INI: section "BUTTONINFO" (or another) holds one
// key per control with the value "x,y,w,h" in client pixels; for image buttons x and y are
// also where the button's face lies in the state pictures. A missing key, or a value with
// fewer than four numbers, parks the control at (1, 1) with size 1 x 1, and an image button
// parked there is disabled. UI thread; the INI file is read once and kept (IniReadKeptString).

#include "keyboard/controls/png_button.h"

#include <string>
#include <string_view>

struct SkinPlace {
    int x = 1, y = 1, w = 1, h = 1;
};

// The rectangle of key in section of the INI file (the value is read into 260 characters);
// (1, 1, 1, 1) when the key is missing or its value has fewer than four numbers.
SkinPlace ReadSkinPlace(std::u16string_view iniPath, std::u16string_view section,
                        std::u16string_view key);

// Moves the control to the key's rectangle without repainting.
void LoadSkinRect(CWnd* control, std::u16string_view iniPath, std::u16string_view section,
                  std::u16string_view key);

// LoadSkinRect, then the five state pictures at the rectangle's (x, y); a button parked at
// (1, 1) is disabled.
void LoadSkinRectAndImages(CPngButton* button, std::u16string_view iniPath,
                           std::u16string_view section, std::u16string_view key, CDC* normal,
                           CDC* hover, CDC* pressed, CDC* disabled, CDC* checked);

// Moves the control to the key's (x, y), keeping its size, and repaints it.
void LoadSkinPos(CWnd* control, std::u16string_view iniPath, std::u16string_view section,
                 std::u16string_view key);

// Moves the button to the rectangle of key and sets all five state pictures to one DC at the
// (x, y) that imageKey of imageSection gives.
void LoadSkinRectAndImageAt(CPngButton* button, std::u16string_view iniPath,
                            std::u16string_view section, std::u16string_view key,
                            std::u16string_view imageSection, std::u16string_view imageKey,
                            CDC* image);
