#pragma once

// Factory defaults of the current product (`currentProductName`). GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QString>

// Clears the profile and fills the current product's defaults for on-board profile `number`
// (0..4): the profile starts on DPI stage `number`, and for some products the number picks the
// lighting colour (a number outside 0..4 takes profile 0's colour). Does nothing for nullptr.
void setModelDefaultProfile(MouseProfile* profile, int number);
// The same for the named product (`currentProductName` is not read).
void setProductDefaultProfile(MouseProfile* profile, int number, const QString& productName);

// Resets the whole record to the current product's defaults; `Count` keeps its value.
// Does nothing for nullptr.
void setDefaultSettings(MouseSettings* settings);
