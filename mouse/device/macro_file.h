#pragma once

// The macro files that the macro editor writes: settingsRootPath + "/MacroDB/" + name +
// ".MSMACRO", group "Setting". GUI thread only.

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

// A macro file as the editor and the button assignment read it.
struct MacroFileContents {
    // "Setting/DefaultDelay" and "Setting/LoopTime" as stored; "0" when missing.
    QString defaultDelay = QStringLiteral("0");
    QString loopTime = QStringLiteral("0");
    // "Setting/DelayType", "Setting/LoopType" and "Setting/Count" as stored (0 when missing or
    // not a number).
    std::int64_t delayType = 0;
    std::int64_t loopType = 0;
    std::int64_t count = 0;
    // The first Count events, none for a negative Count; a Count beyond a third of the file's
    // "Setting" keys (rounded up) reads as that third, as no more events can be stored there.
    std::vector<MacroEvent> events;
};

// The macro file of the name; a missing file, or a name that is not a plain file name, reads
// as an empty one.
MacroFileContents readMacroFileContents(const QString& name);

// The options the macro editor writes beside the events.
struct MacroFileOptions {
    int defaultDelay = 0;
    int delayType = 0;
    int loopType = 0;
    int loopTime = 0;
};

// Replaces the macro file of the name with the options and events, the keys in the order
// MacroFilePath, DefaultDelay, DelayType, LoopType, LoopTime, Count, then Map, DataH, DataL of
// each event; creates the folder MacroDB when it is missing. False when the name is not a plain
// file name (nothing is written) or the file could not be written (something other than a
// regular file at its path included).
bool writeMacroFile(const QString& name, const MacroFileOptions& options,
                    const std::vector<MacroEvent>& events);
