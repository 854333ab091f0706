#include "mouse/device/macro_slots.h"

std::map<std::uint8_t, QString> MacroSlotMap;

int MacroIndexOf(const QString& name) {
    if (MacroSlotMap.empty())
        return -1;
    for (const auto& [slot, macro] : MacroSlotMap) {
        if (macro == name)
            return slot;
    }
    return kNoMacroSlot;
}

void RemoveMacroName(const QString& name) {
    for (auto it = MacroSlotMap.begin(); it != MacroSlotMap.end(); ++it) {
        if (it->second == name) {
            MacroSlotMap.erase(it);
            return;
        }
    }
}

std::uint8_t assignMacroSlot(const QString& name) {
    for (const auto& [slot, macro] : MacroSlotMap) {
        if (macro == name)
            return slot;
    }
    // The number of entries; should names have been removed since the map was emptied, that
    // slot may be taken, and the first free one is used so that no name loses its slot.
    int slot = static_cast<int>(MacroSlotMap.size());
    if (slot < kNoMacroSlot && MacroSlotMap.count(static_cast<std::uint8_t>(slot))) {
        slot = 0;
        while (slot < kNoMacroSlot && MacroSlotMap.count(static_cast<std::uint8_t>(slot)))
            ++slot;
    }
    if (slot >= kNoMacroSlot)
        return kNoMacroSlot;
    MacroSlotMap[static_cast<std::uint8_t>(slot)] = name;
    return static_cast<std::uint8_t>(slot);
}
