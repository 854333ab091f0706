#pragma once

// Apply: the copy of the live profile that is encoded for the keyboard
// (g_appliedProfile), and its upload in one write batch: begin, the device
// macro image, the key matrix of the keyboard's current profile (or of all
// three), end. UI thread.

#include "keyboard/device/profile_records.h"

#include <atomic>
#include <cstdint>
#include <span>

// Set by the macro list when a macro that keys use was deleted: the next upload
// that succeeds writes the key matrices of all three profiles, and clears it.
extern std::atomic<bool> g_bApplyAllProfiles;

// Rebuilds g_appliedProfile from g_profile under g_csApplied (image with a
// fresh header, the macros, the texts packed as the profile file holds them)
// and uploads it with ApplyKeysAndMacrosToDevice. Returns its result; 0 when
// g_profile has no image or memory ran out, with nothing sent. The caller holds
// g_csProfile.
int ApplyProfileToDevice(bool allProfiles);

// Encodes g_appliedProfile's macros and key assignments and writes them in one
// batch: the macro image with names when it fits the keyboard's macro space,
// else without them
// ("EXTRA_PROFILE_SPACE_TIGHT" after the upload); nothing when even that does
// not fit
// ("EXTRA_MACRO_TOO_LONG"). The matrices of all three profiles when allProfiles
// or g_bApplyAllProfiles is set, else of the keyboard's current profile.
// Returns 1 only when the begin, the macro write, every matrix write and the
// end succeeded; 0 otherwise, and with nothing written when the image does not
// fit, the current profile cannot be read, no factory matrix is known or memory
// runs out. g_bApplyAllProfiles is cleared only by a success. The caller holds
// g_csProfile (macro positions are looked up in g_profile's macro list).
int ApplyKeysAndMacrosToDevice(bool allProfiles);

// The key matrix of one profile (0 to 2) of g_appliedProfile, encoded over the
// factory matrix into out (its first factory.size() bytes at most), under
// g_csApplied. False when the applied copy has no image or the profile is
// outside 0 to 2. The caller holds g_csProfile.
bool EncodeAppliedKeyMatrix(int profile, std::span<const uint8_t> factory, std::span<uint8_t> out);
