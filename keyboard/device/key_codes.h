#pragma once

// Key codes of the keyboard program and the constant key tables.
//
// KeyCode: 0 no key; 1-127 PC scan code set 1; 256-383 0x100 + scan code of E0-prefixed
// keys and the program's pseudo keys (multimedia, power, wheel, mouse buttons, functions);
// 512-529 the 18 extra keys, which have no row in g_keyDefs.
// Every function here is a pure function over the tables and may be called from any
// thread (the key names, which read the language file, are in key_names.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using KeyCode = uint16_t;

constexpr int kKeyDefCount = 256;
constexpr int kKeyListCount = 106;
constexpr int kMediaCount = 18;
constexpr int kConsumerUsageCount = 18;

// Picker index of an empty row, and the first of the distinct values (0x8000 + row) of
// keys that have no place in the key picker.
constexpr uint16_t kEmptyPickerIndex = 0xFFFF;
constexpr uint16_t kNoPickerIndexBase = 0x8000;

struct KeyDef {
    const char16_t* langKey;  // key of the name in section TEXT, or null
    uint8_t virtualKey;
    uint8_t keypadVirtualKey;  // the navigation key of a keypad key with Num Lock off, or 0
    uint16_t pickerIndex;
    uint8_t outputCode;
};

struct KeyUsage {
    uint16_t page;
    uint16_t usage;
    friend bool operator==(const KeyUsage&, const KeyUsage&) = default;
};

extern const std::array<KeyDef, kKeyDefCount> g_keyDefs;
extern const KeyCode g_keyList[kKeyListCount];
extern const uint16_t g_mediaUsages[kMediaCount];
extern const KeyCode g_mediaKeyCodes[kMediaCount];
extern const char16_t* const g_mediaLangKeys[kMediaCount];
extern const uint16_t g_consumerUsageList[kConsumerUsageCount];

// Row of a code: below 256 the code itself, 256-511 (code & 0xFF) + 128, from 512
// code - 256 (the assignment record index of an extra key). Rows of 256 and above have no
// entry in g_keyDefs.
int KeyCodeToIndex(KeyCode code);
// Code of a table row: rows 0-127 themselves, 128-255 row + 128; 0 for any other row.
KeyCode KeyIndexToCode(int row);

// The row of a code in g_keyDefs, or null when the code has none (0, beyond the table).
const KeyDef* KeyDefOf(KeyCode code);

// First row with that picker index; 0 when none.
KeyCode PickerIndexToKeyCode(uint16_t pickerIndex);
// Picker index of the code's row; 0xFFFF when the code has no row.
uint16_t KeyCodeToPickerIndex(KeyCode code);

// HID usage from the row's output code: page 0 usage 0 for none, page 1 for 129-131,
// page 2 (mouse) for 241-248, page 7 otherwise.
KeyUsage KeyCodeToUsage(KeyCode code);
// First row whose output code the usage gives; 0 when none.
KeyCode UsageToKeyCode(uint16_t page, uint16_t usage);

KeyCode VirtualKeyToKeyCode(unsigned virtualKey);
// Key code of a keyboard-hook key event (virtual key, keystroke flags with the scan code
// and extended bit in bits 16 to 24).
KeyCode KeyCodeFromHookKey(unsigned virtualKey, uint32_t keystrokeFlags);
// Key code of the lowest set modifier bit (0x01 Left Ctrl ... 0x80 Right Win); 0 for none.
KeyCode KeyCodeFromModifierBit(unsigned modifierBits);
// Keys whose key-down a keyboard hook does not see: 84, 113, 114, 311.
bool IsUpOnlyKey(KeyCode code);
