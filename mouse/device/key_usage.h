#pragma once

// Key codes of the mouse program and their HID keyboard usages. A ProgramKeyCode is the PC/AT
// set-1 scan code, with the second key of each pair of keys that share a scan code moved to
// 224..239. Pure lookups, callable from any thread.

#include <QString>

#include <array>
#include <cstdint>

using ProgramKeyCode = uint8_t;

struct KeyUsagePair {
    ProgramKeyCode code;
    uint8_t usage;  // HID keyboard usage
};

// 104 pairs; each key code and each usage occurs once.
extern const std::array<KeyUsagePair, 104> KeyUsageTable;

// The HID usage of a key code: true and *usage set when the code is in KeyUsageTable, false and
// *usage untouched otherwise.
bool scanCodeToUsage(int keyCode, int* usage);

// The key code of a HID usage, same rules.
bool usageToScanCode(int usage, int* keyCode);

// The display name of a key code ("Esc", "Num Enter", "Left Button"); the empty text for a code
// without a name. Only the English names exist; every language gives them.
QString keyDisplayName(int keyCode, int language);
void keyDisplayName(QString& name, int keyCode, int language);
