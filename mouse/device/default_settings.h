#pragma once

// Factory defaults of the current product (`currentProductName`). GUI thread only.

#include "mouse/device/mouse_settings.h"

// Clears the profile and fills the current product's defaults for on-board profile `number`
// (0..4): the profile starts on DPI stage `number`, and for some products the number picks the
// lighting colour (a number outside 0..4 takes profile 0's colour). Does nothing for nullptr.
void setModelDefaultProfile(MouseProfile* profile, int number);

// Resets the whole record to the current product's defaults; `Count` keeps its value.
// Does nothing for nullptr.
void setDefaultSettings(MouseSettings* settings);
