#pragma once

// The button senders: the four-byte button slots of each on-board profile at base(p) + 66 + 4k,
// written from the button records of `DeviceSettings` by the current product's button list and
// slot remap (products.h). Each slot is one report followed by 10 ms; the send result is not
// examined. GUI thread only.

#include "mouse/device/button_functions.h"

// Writes the table bytes of the function into slot k of profile p. Returns 1; 0 and nothing
// sent for a profile outside 0..4 or a slot outside 0..26.
int SendButton(int profile, int slot, ButtonFunctionId function);

// Writes record r (0..41) of profile p of `DeviceSettings` into the slot of device button d,
// with the bytes of buttonSlotBytes. A macro or gun-file record takes the slot of its
// `macroname` from MacroSlotMap (a new slot on first use) and keeps it in its `Res4`.
// Returns 1; 0 and nothing sent for a profile, record or slot out of range.
int SendButtonSlot(int profile, int record, int deviceButton);

// Empties MacroSlotMap, then for profiles 0..4 writes the current product's button list: the
// front records, the extra slot, the side records, the wheel records. An unlisted product
// gets no button.
void SendAllButtons();
