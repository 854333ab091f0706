#include "mouse/device/button_functions.h"

#include "mouse/device/key_usage.h"
#include "mouse/device/sensor_encoding.h"

// clang-format off
const std::array<ButtonFunction, 54> ButtonFunctionTable = {{
    {1,   {0x81, 0, 0, 0}},        // Left
    {2,   {0x82, 0, 0, 0}},        // Right
    {3,   {0x83, 0, 0, 0}},        // Middle
    {4,   {0x85, 0, 0, 0}},        // Forward
    {5,   {0x84, 0, 0, 0}},        // Back
    {13,  {0x30, 0, 0, 0}},        // (no menu entry)
    {49,  {0x89, 0, 0, 0}},        // DPI -
    {48,  {0x8A, 0, 0, 0}},        // DPI +
    {52,  {0x8B, 0, 0, 0}},        // Scroll Up
    {53,  {0x8C, 0, 0, 0}},        // Scroll Down
    {17,  {0x8F, 1, 0x1B, 0}},     // Cut
    {18,  {0x8F, 1, 0x06, 0}},     // Copy
    {19,  {0x8F, 1, 0x19, 0}},     // Paste
    {20,  {0x8F, 1, 0x04, 0}},     // All
    {21,  {0x8F, 1, 0x09, 0}},     // Find
    {22,  {0x8F, 1, 0x11, 0}},     // New
    {23,  {0x8F, 1, 0x13, 0}},     // Print
    {24,  {0x8F, 1, 0x16, 0}},     // Save
    {25,  {0x8F, 4, 0x2B, 0}},     // Switch Window
    {26,  {0x8F, 4, 0x3D, 0}},     // Close Window
    {27,  {0x8F, 8, 0x08, 0}},     // My Computer
    {28,  {0x8F, 8, 0x15, 0}},     // Run
    {29,  {0x8F, 8, 0x07, 0}},     // Show Desktop
    {30,  {0x8F, 8, 0x0F, 0}},     // Lock PC
    {31,  {0x8E, 1, 0xFF, 0x1F}},  // Browser Home
    {32,  {0x8E, 1, 0xFF, 0x20}},  // Browser Backward
    {33,  {0x8E, 1, 0xFF, 0x21}},  // Browser Forward
    {34,  {0x8E, 1, 0xFF, 0x22}},  // Browser Stop
    {35,  {0x8E, 1, 0xFF, 0x23}},  // Browser Refresh
    {36,  {0x8E, 1, 0xFF, 0x24}},  // Browser Search
    {37,  {0x8E, 1, 0xFF, 0x25}},  // Browser Favorite
    {38,  {0x8E, 1, 0x8A, 0x01}},  // Mail
    {40,  {0x8E, 1, 0xB7, 0}},     // Stop
    {39,  {0x8E, 1, 0xCD, 0}},     // Play/Pause
    {41,  {0x8E, 1, 0xB6, 0}},     // Previous Track
    {42,  {0x8E, 1, 0xB5, 0}},     // Next Track
    {43,  {0x8E, 1, 0xE9, 0}},     // Volume Up
    {44,  {0x8E, 1, 0xEA, 0}},     // Volume Down
    {45,  {0x8E, 1, 0xE2, 0}},     // Mute
    {46,  {0x8E, 1, 0x83, 0x01}},  // Media Player
    {6,   {0x90, 0, 0, 0}},        // SINGLE KEY
    {200, {0x91, 0, 0, 0}},        // Macro Manager
    {510, {0x9D, 0, 0, 0}},        // GunFile Manager
    {12,  {0x99, 0, 0, 0}},        // FIRE KEY
    {16,  {0x00, 0, 0, 0}},        // Button Off
    {47,  {0x88, 0, 0, 0}},        // DPI Switch
    {50,  {0x97, 0, 0, 0}},        // Rate +
    {51,  {0x98, 0, 0, 0}},        // Rate -
    {59,  {0x8D, 0, 0, 0}},        // Profile Switch
    {57,  {0x94, 0, 0, 0}},        // Profile +
    {58,  {0x95, 0, 0, 0}},        // Profile -
    {7,   {0x8F, 0, 0, 0}},        // COMBO KEY
    {54,  {0x9B, 4, 0, 0}},        // Led Switch
    {55,  {0x9A, 1, 1, 1}},        // SNIPER
}};
// clang-format on

ButtonSlotBytes functionBytes(ButtonFunctionId id) {
    for (const ButtonFunction& function : ButtonFunctionTable) {
        if (function.id == id)
            return function.bytes;
    }
    return {0, 0, 0, 0};
}

namespace {

std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

// The HID modifier bit of a key code, 0 for a key that is no modifier.
int modifierBit(int keyCode) {
    switch (keyCode) {
        case 29:   // left Ctrl
        case 238:  // right Ctrl
            return 1;
        case 42:  // left Shift
        case 54:  // right Shift
            return 2;
        case 56:   // left Alt
        case 239:  // right Alt
            return 4;
        case 91:  // left Windows
        case 92:  // right Windows
            return 8;
        default:
            return 0;
    }
}

// Each modifier of a combination is held as a press and a release entry, hence the halving.
ButtonSlotBytes comboKeyBytes(const ButtonInfo& record) {
    constexpr int kComboEntries = 10;
    int modifiers = 0;
    std::uint8_t key = 0;
    for (int i = 0; i < kComboEntries; ++i) {
        const std::uint8_t usage = record.KeyInfo[i].map;
        if (usage == 0)
            continue;
        int keyCode = 0;
        const int bit = usageToScanCode(usage, &keyCode) ? modifierBit(keyCode) : 0;
        if (bit)
            modifiers += bit;
        else
            key = usage;
    }
    return {0x8F, static_cast<std::uint8_t>(modifiers / 2), key, 0};
}

ButtonSlotBytes fireKeyBytes(const ButtonInfo& record) {
    if (record.Res1 == 0)
        return {0x99, 0x81, 3, 0};
    return {0x99, record.Res1, lowByte(record.LoopNumber), lowByte(record.KeyNumber / 10)};
}

ButtonSlotBytes macroBytes(const ButtonInfo& record, std::uint8_t slot) {
    const std::uint8_t code = functionBytes(record.Fun)[0];
    switch (record.Res1) {
        case kRunWhileHeld:
            return {code, static_cast<std::uint8_t>(slot + 0x80), 0xFF, 0xFF};
        case kRunUntilPressed:
            return {code, static_cast<std::uint8_t>(slot + 0x40), 0xFF, 0xFF};
        default:
            return {code, slot, lowByte(record.LoopNumber), lowByte(record.LoopNumber >> 8)};
    }
}

}  // namespace

ButtonSlotBytes buttonSlotBytes(const ButtonInfo& record, int sensor, bool eightLightSteps,
                                std::uint8_t macroSlot) {
    switch (record.Fun) {
        case kFunctionSingleKey: {
            int usage = 0;
            scanCodeToUsage(record.Res1, &usage);
            return {0x90, 0, static_cast<std::uint8_t>(usage), 0};
        }
        case kFunctionComboKey:
            return comboKeyBytes(record);
        case kFunctionFireKey:
            return fireKeyBytes(record);
        case kFunctionSniper: {
            const std::uint8_t reg = sniperRegister(record.Res1, sensor);
            return {0x9A, 1, reg, reg};
        }
        case kFunctionLightingSwitch:
            return {0x9B, static_cast<std::uint8_t>(eightLightSteps ? 8 : 4), 0, 0};
        case kFunctionMacro:
        case kFunctionGunFile:
            return macroBytes(record, macroSlot);
        default:
            return functionBytes(record.Fun);
    }
}
