#pragma once

// The drawn keys of the main dialog: the 106 key buttons in interface order (position), each
// with its control id in dialog 102, its key code (the codes in this order are g_keyList) and
// its LED in the per-key colour table; the nine G keys and the Fn key. Plain data and pure
// functions, any thread.

#include "keyboard/device/key_codes.h"

#include <cstdint>

struct KeyButtonRow {
    unsigned controlId;
    KeyCode code;
    int led;
};
extern const KeyButtonRow g_keyButtons[kKeyListCount];

constexpr int kGKeyCount = 9;
// G1 to G9.
inline constexpr unsigned kGKeyIds[kGKeyCount] = {1000, 1001, 1002, 1003, 1004,
                                                  1140, 1141, 1142, 1143};
constexpr int kGKeyLed = 125;
// The assignment row of G key n (0 to 8) within a layer.
constexpr int GKeyRecordIndex(int n) {
    return 256 + n;
}

constexpr unsigned kFnKeyId = 1174;
constexpr int kFnKeyLed = 110;

// D1 to D6, the extra keys that take the place of F1 to F4 in the second layout.
constexpr unsigned kExtraKeyFirstId = 1016;
constexpr unsigned kExtraKeyLastId = 1021;
// F1 to F4 (1010 to 1013) and F5.
constexpr unsigned kF1KeyId = 1010;
constexpr unsigned kF4KeyId = 1013;
constexpr unsigned kF5KeyId = 1014;

// Position 0 to 105 of the key button with that control id; -1 for any other id.
int KeyPositionOfId(unsigned controlId);
// G key number 0 to 8 of the control id; -1 for any other id.
int GKeyNumberOfId(unsigned controlId);

// The LED index of the key button with that control id; 0 for any other id.
int GetKeyIndexByCtrlId(unsigned controlId);
// 125 for the G-key ids, else 0.
int GetGKeyLedIndex(unsigned controlId);
// TRUE-like: the code is one of the 18 E0-prefixed multimedia and application keys that the
// key capture lets through.
bool IsInKeyTable(uint16_t code);
