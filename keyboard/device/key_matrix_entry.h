#pragma once

// KeyMatrixEntry: the keyboard's 3-byte description of what one key position (or one macro
// event) sends: type, b1, b2. Pure functions, any thread.

#include "keyboard/device/key_codes.h"

#include <cstdint>

enum KeyMatrixEntryType : uint8_t {
    ENTRY_NONE = 0,
    ENTRY_MOUSE = 1,      // 01 01/02/04 buttons, 05 01 / 05 FF wheel
    ENTRY_KEYBOARD = 2,   // 01 modifier bit, 02 key usage
    ENTRY_CONSUMER = 3,   // usage, low byte first
    ENTRY_DESKTOP = 4,    // generic desktop usage, low byte first
    ENTRY_FUNCTION = 5,   // 01 macro position, 02 stop macro, 05 built-in function
    ENTRY_EXTRA_KEY = 6,  // A2 n: extra key n
};

struct KeyMatrixEntry {
    uint8_t type = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    friend bool operator==(const KeyMatrixEntry&, const KeyMatrixEntry&) = default;
};

// The key that an entry names: mouse buttons and wheel (369-371, 353, 354), keys by usage or
// modifier bit, consumer and generic-desktop usages, extra keys (511 + n); 0 for nothing, for
// the function entries and for anything unknown.
KeyCode KeyCodeFromDeviceEntry(const KeyMatrixEntry& entry);
