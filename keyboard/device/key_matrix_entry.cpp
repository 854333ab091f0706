#include "keyboard/device/key_matrix_entry.h"

namespace {

constexpr uint8_t kExtraKeyMarker = 0xA2;
constexpr KeyCode kFirstExtraKey = 511;  // extra key n is 511 + n

KeyCode MouseKeyCode(uint8_t b1, uint8_t b2) {
    if (b1 == 1) {
        switch (b2) {
            case 1:
                return 369;
            case 2:
                return 370;
            case 4:
                return 371;
            default:
                return 0;
        }
    }
    if (b1 == 5) {
        if (b2 == 1)
            return 353;
        if (b2 == 0xFF)
            return 354;
    }
    return 0;
}

}  // namespace

KeyCode KeyCodeFromDeviceEntry(const KeyMatrixEntry& entry) {
    const uint16_t usage = static_cast<uint16_t>(entry.b1 | (entry.b2 << 8));
    switch (entry.type) {
        case ENTRY_MOUSE:
            return MouseKeyCode(entry.b1, entry.b2);
        case ENTRY_KEYBOARD:
            return entry.b1 == 2 ? UsageToKeyCode(7, entry.b2) : KeyCodeFromModifierBit(entry.b2);
        case ENTRY_CONSUMER:
            return UsageToKeyCode(0x0C, usage);
        case ENTRY_DESKTOP:
            return UsageToKeyCode(1, usage);
        case ENTRY_EXTRA_KEY:
            return entry.b1 == kExtraKeyMarker ? static_cast<KeyCode>(kFirstExtraKey + entry.b2)
                                               : 0;
        default:
            return 0;
    }
}
