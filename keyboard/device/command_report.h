#pragma once

// The 64-byte command report of the keyboard's command interface and the records that its
// commands move. Pure encoders: nothing here talks to the device.

#include <array>
#include <cstddef>
#include <cstdint>

// Return codes of every device command.
enum : int {
    DEVERR_WRITE = -1,
    DEVERR_STATUS_FF = -102,
    DEVERR_STATUS_FE = -103,
    DEVERR_BAD_PROFILE = -201,
};

enum DeviceCommand : uint8_t {
    CMD_BEGIN = 1,
    CMD_END = 2,
    CMD_READ_SETTINGS = 3,
    CMD_WRITE_SETTINGS = 4,
    CMD_READ_DATA = 5,
    CMD_WRITE_DATA = 6,
    CMD_READ_MATRIX = 7,
    CMD_WRITE_MATRIX = 8,
    CMD_READ_MACROS = 9,
    CMD_WRITE_MACROS = 10,
    CMD_READ_DEFAULT_MATRIX = 15,
    CMD_WRITE_COLORS = 17,
};

constexpr uint8_t COMMAND_REPORT_ID = 4;
constexpr size_t COMMAND_REPORT_SIZE = 64;
constexpr size_t COMMAND_DATA_OFFSET = 8;
constexpr size_t COMMAND_DATA_MAX = 56;
constexpr size_t REPLY_STATUS_OFFSET = 7;
constexpr uint8_t REPLY_STATUS_FF = 0xFF;
constexpr uint8_t REPLY_STATUS_FE = 0xFE;

// Output report: [0] id 4, [1..2] checksum (LE), [3] command, [4] length, [5..6] offset (LE),
// [7] 0, [8..63] data, zero beyond the data.
struct CommandReport {
    std::array<uint8_t, COMMAND_REPORT_SIZE> bytes{};

    uint8_t Command() const { return bytes[3]; }
    uint8_t Length() const { return bytes[4]; }
    uint16_t Offset() const { return static_cast<uint16_t>(bytes[5] | (bytes[6] << 8)); }
    uint16_t Checksum() const { return static_cast<uint16_t>(bytes[1] | (bytes[2] << 8)); }
    const uint8_t* Data() const { return bytes.data() + COMMAND_DATA_OFFSET; }
};

// 16-bit sum of bytes 3 to 63 of a 64-byte report.
uint16_t CommandReportChecksum(const uint8_t* report64);

// Builds one report: command, length byte, offset and up to 56 data bytes (dataSize beyond 56
// is cut), then the checksum.
CommandReport BuildCommandReport(uint8_t command, uint8_t length, uint16_t offset,
                                 const uint8_t* data = nullptr, size_t dataSize = 0);

// Maps a reply's status byte to a command result: 1, DEVERR_STATUS_FF or DEVERR_STATUS_FE.
int ReplyStatusResult(uint8_t status);

// --- Settings block (commands 3 and 4) ----------------------------------------------------------
constexpr size_t SETTINGS_BLOCK_SIZE = 44;
constexpr size_t SETTINGS_FIRMWARE_VERSION = 8;  // u16, low byte first
constexpr size_t SETTINGS_CURRENT_PROFILE = 10;  // 0 to 2
constexpr size_t SETTINGS_MACRO_SPACE = 11;      // units of 128 bytes
constexpr size_t SETTINGS_EFFECTS = 12;          // 32 effect codes, 0 = empty slot
constexpr size_t SETTINGS_EFFECT_SLOTS = 32;
constexpr int MACRO_SPACE_UNIT = 128;

struct SettingsBlock {
    std::array<uint8_t, SETTINGS_BLOCK_SIZE> bytes{};

    uint16_t FirmwareVersion() const {
        return static_cast<uint16_t>(bytes[SETTINGS_FIRMWARE_VERSION] |
                                     (bytes[SETTINGS_FIRMWARE_VERSION + 1] << 8));
    }
    int CurrentProfile() const { return bytes[SETTINGS_CURRENT_PROFILE]; }
    int MacroSpaceBytes() const { return bytes[SETTINGS_MACRO_SPACE] * MACRO_SPACE_UNIT; }
    const uint8_t* EffectCodes() const { return bytes.data() + SETTINGS_EFFECTS; }
};

// --- Lighting area (commands 5 and 6): one 42-byte record per profile at profile x 42
// --------------
constexpr size_t LIGHTING_RECORD_SIZE = 42;
enum LightingField : uint8_t {
    LIGHT_EFFECT = 0,
    LIGHT_BRIGHTNESS = 1,  // 0 to 5
    LIGHT_SPEED = 2,
    LIGHT_DIRECTION = 3,  // 0 or 255
    LIGHT_MULTICOLOR = 4,
    LIGHT_RED = 5,
    LIGHT_GREEN = 6,
    LIGHT_BLUE = 7,
    LIGHT_REPORT_RATE = 15,   // 0 to 3
    LIGHT_COLOR_CHOICE = 17,  // 0 to 3, effect 17
    LIGHT_EFFECT7_FLAG = 18,
    LIGHT_MODE_FLAG = 19,
    LIGHT_RED2 = 25,
    LIGHT_GREEN2 = 26,
    LIGHT_BLUE2 = 27,
    LIGHT_COLOR2_ON = 28,
    LIGHT_RED3 = 30,
    LIGHT_GREEN3 = 31,
    LIGHT_BLUE3 = 32,
    LIGHT_COLOR3_ON = 33,
};

struct LightingRecord {
    std::array<uint8_t, LIGHTING_RECORD_SIZE> bytes{};
};

constexpr uint16_t LightingRecordOffset(int profile) {
    return static_cast<uint16_t>(profile * LIGHTING_RECORD_SIZE);
}

// The record a lighting reset writes: 01 05 03 00 FF FF FF FF and zeros, 35 bytes.
constexpr size_t FACTORY_LIGHTING_RECORD_SIZE = 35;
extern const std::array<uint8_t, FACTORY_LIGHTING_RECORD_SIZE> kFactoryLightingRecord;

// --- Per-key colours (command 17): 512 bytes per profile, RGB per LED --------------------------
constexpr size_t PER_KEY_COLOR_TABLE_SIZE = 512;

struct PerKeyColorTable {
    std::array<uint8_t, PER_KEY_COLOR_TABLE_SIZE> bytes{};
};

constexpr long PerKeyColorOffset(int led, int profile) {
    return static_cast<long>(led) * 3 + static_cast<long>(profile) * PER_KEY_COLOR_TABLE_SIZE;
}

// --- Key matrices (commands 7, 8 and 15) ---------------------------------------------------------
constexpr size_t KEY_MATRIX_BUFFER_SIZE = 512;
constexpr int DEVICE_PROFILE_COUNT = 3;

// Offset of a key-matrix chunk: profile x stride + position.
constexpr uint32_t KeyMatrixOffset(int profile, uint32_t stride, uint32_t position) {
    return static_cast<uint32_t>(profile) * stride + position;
}
