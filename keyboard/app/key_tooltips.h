#pragma once

// The checked state and tooltip of a drawn key from its assignment record: the key's name,
// and for an assigned key what it does. UI thread; the caller holds g_csProfile when record
// points into g_profile.

#include "keyboard/controls/png_button.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/profile_records.h"

#include <string>

// Tooltips are built in 260 characters: longer texts are cut at 259.
constexpr size_t kKeyTooltipMax = 259;

// The tooltip text of a key (name = its display name) or G key (name = "G1" ...) with the
// record; a null record counts as unassigned.
std::u16string KeyTooltipText(const std::u16string& name, const KeyAssignment* record);

// Checked (and repainted) when the record is assigned, with the tooltip of the record.
void SetKeyTooltip(CPngButton* button, KeyCode code, const KeyAssignment* record);
// The same for G key n (0 to 8).
void SetGKeyTooltip(CPngButton* button, int n, const KeyAssignment* record);
