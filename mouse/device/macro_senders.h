#pragma once

// The macro senders: one 200-byte block per device macro slot at 0x0478 + 200 m, written with a
// report of id 4, for the macros that the buttons of the batch use (MacroSlotMap). GUI thread
// only.

#include "mouse/device/memory_map.h"
#include "mouse/device/mouse_settings.h"

#include <array>
#include <cstdint>

// The most events a block takes: with a delay event among them, three bytes each; without, in
// the grouped form (a delay after every four events and after the last one).
inline constexpr int kMacroBlockDelayFormEvents = 62;
inline constexpr int kMacroBlockGroupedEvents = 47;

using MacroBlockData = std::array<std::uint8_t, kMacroBlockSize>;

// The data of the block of a macro record: its `KeyNumber` events from `KeyInfo` (map, low,
// high), as they stand when one of them is a delay (map 6), else in the grouped form; zeros
// after them. A count below 0 is taken as 0; events beyond what the block takes are left out.
MacroBlockData macroBlockData(const ButtonInfo& record);

// Writes the block of the record into device macro slot `Res4`: its data (macroBlockData), or
// zeros with `clear`. No pause. Returns 1; 0 with the line "SendMacroBlock Unable to send a
// feature report.\n" when the report fails, and 0 with nothing sent when the slot lies beyond
// the current product's macro slots.
int SendMacroBlock(const ButtonInfo& record, bool clear);

// Writes the macro of every slot in MacroSlotMap, in the order of the macro and gun-file records
// of `DeviceSettings` (profiles 0..4, records 0..41): the events of the macro file of the
// record's name go into the slot the map gives the name, then 50 ms, and the name leaves the
// map. Ends when the map is empty, or with the line "iIndex>=MAX_MACRO_NUMBER_550\n" (seven-slot
// products) or "iIndex>=MAX_MACRO_NUMBER_560\n" (the others) at a slot beyond the product's.
void SendMacros();
