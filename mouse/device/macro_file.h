#pragma once

// Reading the macro files that the macro editor writes: settingsRootPath + "/MacroDB/" + name
// + ".MSMACRO", group "Setting". GUI thread only.

#include <QString>

#include <cstdint>
#include <vector>

// One macro event as the file holds it. Map 0x06 is a delay of DataH * 256 + DataL units of 10 ms.
struct MacroEvent {
    std::uint8_t Map = 0;
    std::uint8_t DataL = 0;
    std::uint8_t DataH = 0;

    bool isDelay() const { return Map == kDelayMap; }
    int delayUnits() const { return DataH * 256 + DataL; }
    bool operator==(const MacroEvent&) const = default;

    static constexpr std::uint8_t kDelayMap = 0x06;
};

// The most events a device macro block holds; no reader takes more from a file.
inline constexpr int kMacroBlockEvents = 62;

// The events of the macro file of the name: "Setting/Count" events (a negative count reads
// as none, more than kMacroBlockEvents are cut to that), each from the low bytes of
// "Setting/Map_%d", "Setting/DataL_%d" and "Setting/DataH_%d" (missing keys 0). A missing
// file, or a name that is not a plain file name, has no events.
std::vector<MacroEvent> readMacroFile(const QString& name);
