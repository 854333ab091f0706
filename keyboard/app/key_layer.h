#pragma once

// The layer of the live profile that the drawn keys show and mark: the keyboard's current
// profile. Caller holds g_csProfile.

#include "keyboard/device/profile_records.h"

// The 512 records of the layer of profile (0 to 2) in g_profile; null for any other profile
// (-1: no keyboard profile known) or while the live profile has no image.
KeyAssignment* CurrentLayerRecords(int profile);
