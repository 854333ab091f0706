#pragma once

// Loading the current product's settings when the main window starts or opens a product.

#include "mouse/device/mouse_settings.h"

// `loadAllSettings`, except that no on-board profile is left without a profile file name (five
// empty names would all read and write the one file "Profile/.prof"):
// - first start of the product (no product Config.ini): the product defaults with the names
//   "Profile 1" .. "Profile 5" (a file of that name that exists already is kept and read), all
//   saved, and the saved-profile list of the product Config.ini names the five files when it is
//   empty;
// - a product Config.ini with an empty name n: the name becomes "Profile n", read from its file
//   when it exists, else the product's default profile n is saved to it; the names are saved;
// - two on-board profiles with one name (a hand-written file): the later one gets the first
//   free "Profile n" with a copy of the shared file, appended to the saved-profile list; the
//   names are saved.
// Nothing is written when the current product name is not a plain file name. GUI thread.
void loadStartSettings(MouseSettings* settings);

// Pointer speed at start: the desktop's speed replaces the profile's `mousespeed` when it lies
// in 1..20; any other (0: the desktop has no pointer setting or cannot tell) keeps the stored one.
void adoptDesktopPointerSpeed(MouseProfile& profile, int desktopSpeed);
