#pragma once

// The lighting panel's pictures (lighting_tables.h names them), from the main skin folder
// that the main dialog names when it initialises, each decoded when it is first asked for and
// kept until the program's pictures are freed. The controls borrow them. A file that cannot be
// read leaves its picture null: the control that shows it stays blank. UI thread.

#include "keyboard/platform/window/window_types.h"

#include <string>
#include <string_view>

// Takes the list's pictures to come from folder (ending in '/'); a second call changes
// nothing.
void LoadLightingPictures(const std::u16string& folder);
// The picture of that file name ("dengup.bmp"), decoded at the first ask; null for a name
// not in the list, before LoadLightingPictures, and for a file that cannot be read.
HBITMAP LightingPicture(std::u16string_view name);
// The slider face "<number>.bmp".
HBITMAP SliderFacePicture(int number);
// Deletes every picture. At exit, once no window shows them.
void FreeLightingPictures();
