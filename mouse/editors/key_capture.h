#pragma once

// What the key windows and the macro recorder share about captured keys: the conversion of a
// hook record's scan code and flags into a `ProgramKeyCode`, and the rule that drops a held key's
// repeated presses. Pure; GUI thread like the hooks.

#include "mouse/device/key_usage.h"

// The `ProgramKeyCode` of a hook record: the scan code, except for the second key of each pair
// that shares a set-1 code (224..239). Extended means flags 0x01 or 0x81, not extended 0x00 or
// 0x80; a record with any other flag bit keeps its scan code, but 0x38 with 0x01, 0x21 or 0x81
// (right Alt) gives 239.
int hookScanCodeToKeyCode(int scanCode, int flags);

// Right Alt: its set-1 scan code and its `ProgramKeyCode`.
inline constexpr int kRightAltScanCode = 0x38;
inline constexpr int kRightAltKeyCode = 239;

// The repeat rule of the key windows: false when code and flags equal the previous event's (a
// held key's repeat); otherwise they become the previous event and the result is true.
bool takeKeyEvent(int& lastScanCode, int& lastFlags, int code, int flags);

// The names of the key codes shown by the key windows: `keyDisplayName` in English.
QString keyCodeName(int code);
