#pragma once

// The macro events that the macro editor's rows, the macro files and the senders share, and how
// the editor makes and reads them. Bit 7 of Map marks a press: 0x84 key down, 0x04 key up,
// 0x81 mouse-button press, 0x01 its release; 0x02 is a move, 0x06 a delay of DataH * 256 + DataL
// units of 10 ms. Any thread.

#include "mouse/device/macro_file.h"

#include <cstdint>

inline constexpr std::uint8_t kKeyDownMap = 0x84;
inline constexpr std::uint8_t kKeyUpMap = 0x04;
inline constexpr std::uint8_t kButtonPressMap = 0x81;
inline constexpr std::uint8_t kButtonReleaseMap = 0x01;
inline constexpr std::uint8_t kMoveMap = 0x02;
// Longest distance of one move row, in either direction.
inline constexpr int kMaxMoveDistance = 120;
// Most rows the macro editor's list holds (what a button's macro keeps).
inline constexpr int kMaxMacroRows = 63;

// The mouse buttons in the order of the command tree: 0 left, 1 middle, 2 right, 3 forward,
// 4 backward.
inline constexpr int kMouseButtonCount = 5;
// The button bit of index 0..4 (0x01, 0x04, 0x02, 0x08, 0x10); 0 for any other index.
std::uint8_t mouseButtonBit(int button);
// The index 0..4 of a button bit; -1 for a value that is not one of the five bits.
int mouseButtonOfBit(int bit);

// Move directions: 0 left, 1 right, 2 up, 3 down.
enum MoveDirection { kMoveLeft = 0, kMoveRight = 1, kMoveUp = 2, kMoveDown = 3 };

// A press (0x81) or release (0x01) of button 0..4.
MacroEvent macroButtonEvent(int button, bool release);
// A move of `distance` (taken as a byte) in direction 0..3, as two's complement bytes: left and
// up store 256 - distance, right and down the distance; the other byte 0.
MacroEvent macroMoveEvent(int direction, std::uint8_t distance);
// A delay of ms / 10 units; a negative value gives 0 units, more than the two bytes hold 65535.
MacroEvent macroDelayEvent(int milliseconds);

struct DecodedMove {
    int direction = kMoveLeft;
    int distance = 0;
};
// Direction and distance of a move row's bytes: a byte up to 120 is a positive distance, above
// it the negative 256 - byte. DataH 0 gives right or left, DataL 0 (DataH not) down or up; both
// non-zero gives left 0.
DecodedMove decodeMacroMove(const MacroEvent& event);
