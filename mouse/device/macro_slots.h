#pragma once

// The device macro slots that the buttons of one send-everything batch use: filled in order of
// first use while the buttons are written, emptied while the macros are written. GUI thread only.

#include <QString>

#include <cstdint>
#include <map>

// Device macro slot -> macro name.
extern std::map<std::uint8_t, QString> MacroSlotMap;

// The slot of the name: -1 when the map is empty, kNoMacroSlot when no slot holds it.
inline constexpr int kNoMacroSlot = 255;
int MacroIndexOf(const QString& name);

// Removes the entry that holds the name; nothing when none does.
void RemoveMacroName(const QString& name);

// The slot of the name; when no slot holds it yet, it is entered under a new slot: the number of
// entries (or the first free slot, should that one be taken). kNoMacroSlot, and nothing entered,
// when every slot below it is taken.
std::uint8_t assignMacroSlot(const QString& name);
