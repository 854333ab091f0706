#pragma once

// The tables of the lighting preview: the keyboard as a grid and as a path of key buttons,
// the rings around the I key, the colour wheels, the brightness curves and the scripted
// drawings. Fixed data; any thread.

#include "keyboard/platform/window/window_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

constexpr size_t kPreviewColumns = 23;
constexpr size_t kPreviewRows = 6;
constexpr size_t kPreviewSlotCount = 106;
constexpr size_t kPreviewRingCount = 12;
constexpr size_t kRainbowSize = 192;
constexpr size_t kHueSize = 256;

// A list of key button ids.
struct PreviewKeyList {
    const UINT* ids;
    size_t count;
};

// The key buttons as 23 columns x 6 rows (row 0 the function keys, row 5 the bottom row);
// 0 marks an empty cell, and some keys fill two cells.
extern const std::array<std::array<UINT, kPreviewRows>, kPreviewColumns> PreviewKeyMatrix;
// The 106 key buttons in path order; a key's position is its preview slot.
extern const std::array<UINT, kPreviewSlotCount> PreviewKeyPath;
// The slot of a key button; none for a key off the path (the right Windows key, the G keys).
std::optional<size_t> PreviewKeySlot(UINT id);
// Eleven rings of keys around the I key and an empty twelfth.
extern const std::array<PreviewKeyList, kPreviewRingCount> PreviewRings;

// The colour wheel: six segments of 32, built from a rising ramp and a falling one.
extern const std::array<uint8_t, 32> RainbowRampUp;
extern const std::array<COLORREF, kRainbowSize> RainbowTable;
// The wheel followed by its first 64 colours again.
extern const std::array<COLORREF, kHueSize> HueTable;

// Brightness curves, 0 to 255.
extern const std::array<uint8_t, 96> WaveLevels;
extern const std::array<uint8_t, 129> CometLevels;
extern const std::array<uint8_t, 128> BreathLevels;

// The order in which the twinkle lights slots (slot 0 three times, 104 and 105 never).
extern const std::array<uint8_t, kPreviewSlotCount> PreviewTwinkleOrder;
// The scripted drawing: 20 rows of keys (13 to 19 empty) and 16 pairs (13 to 15 empty).
extern const std::array<PreviewKeyList, 20> PreviewScript1;
extern const std::array<std::array<UINT, 2>, 16> PreviewScript2;
