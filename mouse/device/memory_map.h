#pragma once

// The memory of the mouse as the write command addresses it. Everything is written, nothing is
// read back; the apply reports (feature_report.h) make written parts take effect.

#include <array>
#include <cstdint>

// Scroll speed of profiles 0..4, one 16-bit word each (written with report id 3).
inline constexpr std::uint16_t kScrollSpeedAddress = 0x0020;
// Lift-off distance: value, 0.
inline constexpr std::uint16_t kLiftOffAddress = 0x002A;
// Current on-board profile: index, 0.
inline constexpr std::uint16_t kCurrentProfileAddress = 0x002C;
// Report interval of profiles 0..4, one 16-bit word each: profiles 0..2 at the first address,
// 3 and 4 at the second.
inline constexpr std::uint16_t kPollRateAddress = 0x0032;
inline constexpr std::uint16_t kPollRateSecondAddress = 0x0038;
// Number of on-board profiles as a bit mask (7 or 31).
inline constexpr std::uint16_t kProfileMaskAddress = 0x003C;
// Key map mode: 0, 0.
inline constexpr std::uint16_t kKeyMapModeAddress = 0x003E;
// Lighting header (active-record mask, 0) and the lighting records.
inline constexpr std::uint16_t kLightingHeaderAddress = 0x0446;
inline constexpr std::uint16_t kLightingRecordsAddress = 0x0448;
// Macro blocks, one per device macro slot.
inline constexpr std::uint16_t kMacroBlocksAddress = 0x0478;

inline constexpr int kStageRecordSize = 5;
inline constexpr int kButtonSlotSize = 4;
inline constexpr int kLightingRecordSize = 8;
inline constexpr int kLightingRecordCount = 6;
inline constexpr int kMacroBlockSize = 200;
// Button slots that fit in an on-board profile (176 bytes, 66 of them before the slots).
inline constexpr int kButtonSlotsPerProfile = 27;

// Start of on-board profile p (0..4).
inline constexpr std::array<std::uint16_t, 5> ProfileBaseTable = {0x0040, 0x0100, 0x01B0, 0x0260,
                                                                  0x0310};

// Addresses within the records; profile p 0..4, stage s 0..4, slot k 0..26, lighting record k
// 0..5, macro slot m 0..255.
constexpr std::uint16_t activeStageAddress(int p) {
    return static_cast<std::uint16_t>(ProfileBaseTable[p] + 2);
}
constexpr std::uint16_t stageRecordAddress(int p, int s) {
    return static_cast<std::uint16_t>(ProfileBaseTable[p] + 4 + 6 * s);
}
constexpr std::uint16_t buttonSlotAddress(int p, int k) {
    return static_cast<std::uint16_t>(ProfileBaseTable[p] + 66 + kButtonSlotSize * k);
}
constexpr std::uint16_t lightingRecordAddress(int k) {
    return static_cast<std::uint16_t>(kLightingRecordsAddress + kLightingRecordSize * k);
}
constexpr std::uint16_t macroBlockAddress(int m) {
    return static_cast<std::uint16_t>(kMacroBlocksAddress + kMacroBlockSize * m);
}
