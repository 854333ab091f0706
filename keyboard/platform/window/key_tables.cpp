#include "keyboard/platform/window/key_tables.h"

#include "keyboard/platform/window/window_constants.h"

#include <array>

namespace {

struct KeyRow {
    uint8_t evdev;
    uint8_t scanCode;
    bool extended;
    uint8_t virtualKey;
    uint8_t sidedVirtualKey;  // 0: as virtualKey
    uint8_t numLockOffVirtualKey;
};

// Evdev code, set-1 scan code, E0 prefix, virtual key, sided virtual key, keypad key with
// Num Lock off.
constexpr KeyRow kKeyRows[] = {
    {1, 0x01, false, 27, 0, 0},  // Esc
    {2, 0x02, false, '1', 0, 0},   {3, 0x03, false, '2', 0, 0},  {4, 0x04, false, '3', 0, 0},
    {5, 0x05, false, '4', 0, 0},   {6, 0x06, false, '5', 0, 0},  {7, 0x07, false, '6', 0, 0},
    {8, 0x08, false, '7', 0, 0},   {9, 0x09, false, '8', 0, 0},  {10, 0x0A, false, '9', 0, 0},
    {11, 0x0B, false, '0', 0, 0},  {12, 0x0C, false, 189, 0, 0},  // - _
    {13, 0x0D, false, 187, 0, 0},                                 // = +
    {14, 0x0E, false, 8, 0, 0},                                   // Backspace
    {15, 0x0F, false, 9, 0, 0},                                   // Tab
    {16, 0x10, false, 'Q', 0, 0},  {17, 0x11, false, 'W', 0, 0}, {18, 0x12, false, 'E', 0, 0},
    {19, 0x13, false, 'R', 0, 0},  {20, 0x14, false, 'T', 0, 0}, {21, 0x15, false, 'Y', 0, 0},
    {22, 0x16, false, 'U', 0, 0},  {23, 0x17, false, 'I', 0, 0}, {24, 0x18, false, 'O', 0, 0},
    {25, 0x19, false, 'P', 0, 0},  {26, 0x1A, false, 219, 0, 0},  // [
    {27, 0x1B, false, 221, 0, 0},                                 // ]
    {28, 0x1C, false, 13, 0, 0},                                  // Enter
    {29, 0x1D, false, 17, 162, 0},                                // Left Ctrl
    {30, 0x1E, false, 'A', 0, 0},  {31, 0x1F, false, 'S', 0, 0}, {32, 0x20, false, 'D', 0, 0},
    {33, 0x21, false, 'F', 0, 0},  {34, 0x22, false, 'G', 0, 0}, {35, 0x23, false, 'H', 0, 0},
    {36, 0x24, false, 'J', 0, 0},  {37, 0x25, false, 'K', 0, 0}, {38, 0x26, false, 'L', 0, 0},
    {39, 0x27, false, 186, 0, 0},   // ;
    {40, 0x28, false, 222, 0, 0},   // '
    {41, 0x29, false, 192, 0, 0},   // `
    {42, 0x2A, false, 16, 160, 0},  // Left Shift
    {43, 0x2B, false, 220, 0, 0},   // backslash
    {44, 0x2C, false, 'Z', 0, 0},  {45, 0x2D, false, 'X', 0, 0}, {46, 0x2E, false, 'C', 0, 0},
    {47, 0x2F, false, 'V', 0, 0},  {48, 0x30, false, 'B', 0, 0}, {49, 0x31, false, 'N', 0, 0},
    {50, 0x32, false, 'M', 0, 0},  {51, 0x33, false, 188, 0, 0},  // ,
    {52, 0x34, false, 190, 0, 0},                                 // .
    {53, 0x35, false, 191, 0, 0},                                 // /
    {54, 0x36, false, 16, 161, 0},                                // Right Shift
    {55, 0x37, false, 106, 0, 0},                                 // Num *
    {56, 0x38, false, 18, 164, 0},                                // Left Alt
    {57, 0x39, false, 32, 0, 0},                                  // Space
    {58, 0x3A, false, 20, 0, 0},                                  // Caps Lock
    {59, 0x3B, false, 112, 0, 0},  {60, 0x3C, false, 113, 0, 0},  // F1, F2
    {61, 0x3D, false, 114, 0, 0},  {62, 0x3E, false, 115, 0, 0}, {63, 0x3F, false, 116, 0, 0},
    {64, 0x40, false, 117, 0, 0},  {65, 0x41, false, 118, 0, 0}, {66, 0x42, false, 119, 0, 0},
    {67, 0x43, false, 120, 0, 0},  {68, 0x44, false, 121, 0, 0},  // F9, F10
    {69, 0x45, true, 144, 0, 0},                                  // Num Lock
    {70, 0x46, false, 145, 0, 0},                                 // Scroll Lock
    {71, 0x47, false, 103, 0, 36},                                // Num 7 / Home
    {72, 0x48, false, 104, 0, 38},                                // Num 8 / Up
    {73, 0x49, false, 105, 0, 33},                                // Num 9 / Page Up
    {74, 0x4A, false, 109, 0, 0},                                 // Num -
    {75, 0x4B, false, 100, 0, 37},                                // Num 4 / Left
    {76, 0x4C, false, 101, 0, 12},                                // Num 5 / Clear
    {77, 0x4D, false, 102, 0, 39},                                // Num 6 / Right
    {78, 0x4E, false, 107, 0, 0},                                 // Num +
    {79, 0x4F, false, 97, 0, 35},                                 // Num 1 / End
    {80, 0x50, false, 98, 0, 40},                                 // Num 2 / Down
    {81, 0x51, false, 99, 0, 34},                                 // Num 3 / Page Down
    {82, 0x52, false, 96, 0, 45},                                 // Num 0 / Insert
    {83, 0x53, false, 110, 0, 46},                                // Num . / Delete
    {86, 0x56, false, 226, 0, 0},                                 // K45, the key beside Left Shift
    {87, 0x57, false, 122, 0, 0},                                 // F11
    {88, 0x58, false, 123, 0, 0},                                 // F12
    {89, 0x73, false, 193, 0, 0},                                 // K56 (Ro)
    {92, 0x79, false, 255, 0, 0},                                 // Henkan
    {93, 0x70, false, 255, 0, 0},                                 // Katakana/Hiragana
    {94, 0x7B, false, 235, 0, 0},                                 // Muhenkan
    {96, 0x1C, true, 13, 0, 0},                                   // Num Enter
    {97, 0x1D, true, 17, 163, 0},                                 // Right Ctrl
    {98, 0x35, true, 111, 0, 0},                                  // Num /
    {99, 0x37, true, 44, 0, 0},                                   // Print Screen
    {100, 0x38, true, 18, 165, 0},                                // Right Alt
    {102, 0x47, true, 36, 0, 0},                                  // Home
    {103, 0x48, true, 38, 0, 0},                                  // Up
    {104, 0x49, true, 33, 0, 0},                                  // Page Up
    {105, 0x4B, true, 37, 0, 0},                                  // Left
    {106, 0x4D, true, 39, 0, 0},                                  // Right
    {107, 0x4F, true, 35, 0, 0},                                  // End
    {108, 0x50, true, 40, 0, 0},                                  // Down
    {109, 0x51, true, 34, 0, 0},                                  // Page Down
    {110, 0x52, true, 45, 0, 0},                                  // Insert
    {111, 0x53, true, 46, 0, 0},                                  // Delete
    {113, 0x20, true, 173, 0, 0},                                 // Mute
    {114, 0x2E, true, 174, 0, 0},                                 // Volume -
    {115, 0x30, true, 175, 0, 0},                                 // Volume +
    {116, 0x5E, true, 255, 0, 0},                                 // Power
    {119, 0x45, false, 19, 0, 0},                                 // Pause
    {121, 0x7E, false, 194, 0, 0},                                // K107 (keypad comma)
    {122, 0x72, false, 255, 0, 0},                                // Hangul
    {123, 0x71, false, 233, 0, 0},                                // Hanja
    {124, 0x7D, false, 255, 0, 0},                                // K14 (Yen)
    {125, 0x5B, true, 91, 0, 0},                                  // Left Win
    {126, 0x5C, true, 92, 0, 0},                                  // Right Win
    {127, 0x5D, true, 93, 0, 0},                                  // Application
    {128, 0x68, true, 169, 0, 0},                                 // browser stop
    {140, 0x21, true, 183, 0, 0},                                 // calculator
    {142, 0x5F, true, 95, 0, 0},                                  // Sleep
    {143, 0x63, true, 255, 0, 0},                                 // Wake
    {144, 0x6B, true, 182, 0, 0},                                 // my computer
    {155, 0x6C, true, 180, 0, 0},                                 // mail
    {156, 0x66, true, 171, 0, 0},                                 // favourites
    {158, 0x6A, true, 166, 0, 0},                                 // browser back
    {159, 0x69, true, 167, 0, 0},                                 // browser forward
    {163, 0x19, true, 176, 0, 0},                                 // next track
    {164, 0x22, true, 179, 0, 0},                                 // play/pause
    {165, 0x10, true, 177, 0, 0},                                 // previous track
    {166, 0x24, true, 178, 0, 0},                                 // stop
    {171, 0x6D, true, 181, 0, 0},  // media player (consumer control configuration)
    {172, 0x32, true, 172, 0, 0},  // browser home
    {173, 0x67, true, 168, 0, 0},  // browser refresh
    {217, 0x65, true, 170, 0, 0},  // browser search
    {226, 0x6D, true, 181, 0, 0},  // media player (media select)
};

constexpr unsigned kXKeycodeOffset = 8;
constexpr unsigned kEvdevPrintScreen = 99;
constexpr unsigned kEvdevPause = 119;
constexpr uint8_t kSysRqScanCode = 0x54;
constexpr uint8_t kBreakScanCode = 0x46;

using KeyByEvdev = std::array<PhysicalKey, 256>;

KeyByEvdev BuildKeyByEvdev() {
    KeyByEvdev keys{};
    for (const KeyRow& r : kKeyRows) {
        keys[r.evdev] = PhysicalKey{r.scanCode, r.extended, r.virtualKey,
                                    r.sidedVirtualKey ? r.sidedVirtualKey : r.virtualKey,
                                    r.numLockOffVirtualKey};
    }
    return keys;
}

const KeyByEvdev& KeysByEvdev() {
    static const KeyByEvdev keys = BuildKeyByEvdev();
    return keys;
}

// The keys whose key-down the platform never reports (scan code with the E0 bit as 0x100).
bool IsReleaseOnlyScanCode(unsigned scanWithExtended) {
    return scanWithExtended == 0x137 || scanWithExtended == kSysRqScanCode ||
           scanWithExtended == 0x71 || scanWithExtended == 0x72;
}

}  // namespace

const PhysicalKey* PhysicalKeyOfXKeycode(unsigned xKeycode) {
    if (xKeycode < kXKeycodeOffset || xKeycode - kXKeycodeOffset >= KeysByEvdev().size())
        return nullptr;
    const PhysicalKey& key = KeysByEvdev()[xKeycode - kXKeycodeOffset];
    return key.scanCode ? &key : nullptr;
}

KeyStroke MakeKeyStroke(unsigned xKeycode, bool down, bool autoRepeat, KeyStrokeState state) {
    KeyStroke k;
    k.down = down;
    if (const PhysicalKey* p = PhysicalKeyOfXKeycode(xKeycode)) {
        const bool pad = p->numLockOffVirtualKey != 0 && !state.numLock;
        k.virtualKey = pad ? p->numLockOffVirtualKey : p->virtualKey;
        k.sidedVirtualKey = pad ? p->numLockOffVirtualKey : p->sidedVirtualKey;
        k.scanCode = p->scanCode;
        k.extended = p->extended;
        const unsigned evdev = xKeycode - kXKeycodeOffset;
        if (evdev == kEvdevPrintScreen && state.alt) {
            k.scanCode = kSysRqScanCode;
            k.extended = false;
        } else if (evdev == kEvdevPause && state.ctrl) {
            k.virtualKey = k.sidedVirtualKey = VK_CANCEL;
            k.scanCode = kBreakScanCode;
            k.extended = true;
        }
    }
    k.alt = state.alt || k.virtualKey == VK_MENU;
    k.repeat = down && autoRepeat;
    k.message = down ? (k.alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (k.alt ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t flags = 1 | (k.scanCode << 16);
    if (k.extended)
        flags |= 1u << 24;
    if (k.alt)
        flags |= 1u << 29;
    if (k.repeat || !down)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    k.flags = static_cast<LPARAM>(flags);
    k.releaseOnly = k.scanCode != 0 && IsReleaseOnlyScanCode(k.scanCode | (k.extended ? 0x100 : 0));
    return k;
}
