#pragma once

// The send-everything batch: the whole configuration of the five on-board profiles written into
// the mouse in one bracketed batch, and the pointer speed of the current profile set on the
// desktop in the same run. GUI thread only; it blocks for the senders' pauses (400 ms, 10 ms per
// button slot, 50 ms per macro, 100 ms for a lift-off product).

#include "mouse/device/mouse_settings.h"

// Makes `DeviceSettings` a copy of `settings`, then sends: batch begin, key map mode, profile
// mask, lighting, report rates (no apply), scroll speeds, active DPI stages (applied), the
// pointer speed (ApplyPointerSpeed), the DPI stages of profiles 0..4 (no apply), the lift-off
// distance, the current profile (no apply), every button, the apply-all reports, the macros,
// batch end. A failing sender writes its debug line and the batch goes on; the end mark always
// goes out. With no device open nothing is sent, and the copy and the pointer speed still are.
void ApplyProfilesToDevice(const MouseSettings& settings);
