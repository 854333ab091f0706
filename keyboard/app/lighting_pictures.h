#pragma once

// The lighting panel's pictures (lighting_tables.h names them), loaded from the main skin
// folder when the main dialog initialises and kept until the program's pictures are freed.
// The controls borrow them. A file that cannot be read leaves its picture null: the control
// that shows it stays blank. UI thread.

#include "keyboard/platform/window/window_types.h"

#include <string>
#include <string_view>

// Loads every picture of the list from folder (ending in '/'); pictures already loaded are
// kept, so a second call loads nothing.
void LoadLightingPictures(const std::u16string& folder);
// The picture of that file name ("dengup.bmp"); null when it was not loaded.
HBITMAP LightingPicture(std::u16string_view name);
// The slider face "<number>.bmp".
HBITMAP SliderFacePicture(int number);
// Deletes every picture. At exit, once no window shows them.
void FreeLightingPictures();
