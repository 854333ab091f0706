#include "mouse/platform/key_event_record.h"

#include <QKeyEvent>

#include <array>

namespace {

// evdev code -> set-1 scan code for the codes 1..88 that keep their number.
bool keepsItsNumber(int evdev) {
    return (evdev >= 1 && evdev <= 83 && evdev != 69) || evdev == 86 || evdev == 87 || evdev == 88;
}

struct EvdevKey {
    int evdev;
    Set1Key key;
};

// clang-format off
constexpr EvdevKey kEvdevKeys[] = {
    {69,  {0x45, true}},   // Num Lock (reported extended)
    {119, {0x45, false}},  // Pause
    {96,  {0x1C, true}},   // keypad Enter
    {97,  {0x1D, true}},   // right Ctrl
    {98,  {0x35, true}},   // keypad /
    {99,  {0x37, true}},   // Print Screen
    {100, {0x38, true}},   // right Alt
    {102, {0x47, true}},  {103, {0x48, true}},  {104, {0x49, true}},  {105, {0x4B, true}},
    {106, {0x4D, true}},  {107, {0x4F, true}},  {108, {0x50, true}},  {109, {0x51, true}},
    {110, {0x52, true}},  {111, {0x53, true}},  // Home .. Delete
    {125, {0x5B, true}},  {126, {0x5C, true}},  {127, {0x5D, true}},  // Win keys, Menu
    {194, {0x76, false}},  // F24
};
// clang-format on

struct QtKey {
    int key;
    Set1Key set1;
};

// clang-format off
constexpr QtKey kQtKeys[] = {
    {Qt::Key_Escape, {0x01}},
    {Qt::Key_Exclam, {0x02}}, {Qt::Key_At, {0x03}}, {Qt::Key_NumberSign, {0x04}},
    {Qt::Key_Dollar, {0x05}}, {Qt::Key_Percent, {0x06}}, {Qt::Key_AsciiCircum, {0x07}},
    {Qt::Key_Ampersand, {0x08}}, {Qt::Key_Asterisk, {0x09}}, {Qt::Key_ParenLeft, {0x0A}},
    {Qt::Key_ParenRight, {0x0B}},
    {Qt::Key_Minus, {0x0C}}, {Qt::Key_Underscore, {0x0C}}, {Qt::Key_Equal, {0x0D}},
    {Qt::Key_Plus, {0x0D}}, {Qt::Key_Backspace, {0x0E}}, {Qt::Key_Tab, {0x0F}},
    {Qt::Key_Backtab, {0x0F}}, {Qt::Key_BracketLeft, {0x1A}}, {Qt::Key_BraceLeft, {0x1A}},
    {Qt::Key_BracketRight, {0x1B}}, {Qt::Key_BraceRight, {0x1B}}, {Qt::Key_Return, {0x1C}},
    {Qt::Key_Control, {0x1D}}, {Qt::Key_Semicolon, {0x27}}, {Qt::Key_Colon, {0x27}},
    {Qt::Key_Apostrophe, {0x28}}, {Qt::Key_QuoteDbl, {0x28}}, {Qt::Key_QuoteLeft, {0x29}},
    {Qt::Key_AsciiTilde, {0x29}}, {Qt::Key_Shift, {0x2A}}, {Qt::Key_Backslash, {0x2B}},
    {Qt::Key_Bar, {0x2B}}, {Qt::Key_Comma, {0x33}}, {Qt::Key_Less, {0x33}},
    {Qt::Key_Period, {0x34}}, {Qt::Key_Greater, {0x34}}, {Qt::Key_Slash, {0x35}},
    {Qt::Key_Question, {0x35}}, {Qt::Key_Alt, {0x38}}, {Qt::Key_Space, {0x39}},
    {Qt::Key_CapsLock, {0x3A}}, {Qt::Key_NumLock, {0x45, true}}, {Qt::Key_Pause, {0x45}},
    {Qt::Key_ScrollLock, {0x46}}, {Qt::Key_F11, {0x57}}, {Qt::Key_F12, {0x58}},
    {Qt::Key_F24, {0x76}}, {Qt::Key_Print, {0x37, true}}, {Qt::Key_Enter, {0x1C, true}},
    {Qt::Key_AltGr, {0x38, true}}, {Qt::Key_Meta, {0x5B, true}}, {Qt::Key_Super_L, {0x5B, true}},
    {Qt::Key_Super_R, {0x5C, true}}, {Qt::Key_Menu, {0x5D, true}},
};

// Navigation keys: extended, or the keypad's own code with the keypad modifier.
constexpr QtKey kNavigationKeys[] = {
    {Qt::Key_Home, {0x47}}, {Qt::Key_Up, {0x48}}, {Qt::Key_PageUp, {0x49}},
    {Qt::Key_Left, {0x4B}}, {Qt::Key_Right, {0x4D}}, {Qt::Key_End, {0x4F}},
    {Qt::Key_Down, {0x50}}, {Qt::Key_PageDown, {0x51}}, {Qt::Key_Insert, {0x52}},
    {Qt::Key_Delete, {0x53}},
};

// Keys of the keypad (with the keypad modifier).
constexpr QtKey kKeypadKeys[] = {
    {Qt::Key_0, {0x52}}, {Qt::Key_1, {0x4F}}, {Qt::Key_2, {0x50}}, {Qt::Key_3, {0x51}},
    {Qt::Key_4, {0x4B}}, {Qt::Key_5, {0x4C}}, {Qt::Key_6, {0x4D}}, {Qt::Key_7, {0x47}},
    {Qt::Key_8, {0x48}}, {Qt::Key_9, {0x49}}, {Qt::Key_Period, {0x53}}, {Qt::Key_Comma, {0x53}},
    {Qt::Key_Asterisk, {0x37}}, {Qt::Key_Minus, {0x4A}}, {Qt::Key_Plus, {0x4E}},
    {Qt::Key_Slash, {0x35, true}}, {Qt::Key_Enter, {0x1C, true}}, {Qt::Key_Clear, {0x4C}},
};
// clang-format on

// The set-1 codes of the letter rows, from Q, A and Z.
constexpr char kLetterRows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr std::uint32_t kLetterRowStart[] = {0x10, 0x1E, 0x2C};

template <std::size_t N>
std::optional<Set1Key> findKey(const QtKey (&table)[N], int key) {
    for (const QtKey& entry : table) {
        if (entry.key == key)
            return entry.set1;
    }
    return std::nullopt;
}

std::optional<Set1Key> letterOrDigitOrFunctionKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        for (int row = 0; row < 3; ++row) {
            for (int i = 0; kLetterRows[row][i]; ++i) {
                if (kLetterRows[row][i] == char('A' + (key - Qt::Key_A)))
                    return Set1Key{kLetterRowStart[row] + std::uint32_t(i), false};
            }
        }
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return Set1Key{std::uint32_t(2 + key - Qt::Key_1), false};
    if (key == Qt::Key_0)
        return Set1Key{0x0B, false};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10)
        return Set1Key{std::uint32_t(0x3B + key - Qt::Key_F1), false};
    if (key >= Qt::Key_F13 && key <= Qt::Key_F23)
        return Set1Key{std::uint32_t(0x64 + key - Qt::Key_F13), false};
    return std::nullopt;
}

// Virtual keys of the set-1 codes 0x00..0x58 without the E0 prefix (US layout).
// clang-format off
constexpr std::array<std::uint8_t, 0x59> kVirtualKeys = {
    0,    0x1B, '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  '0',  0xBD, 0xBB, 0x08, 0x09,
    'Q',  'W',  'E',  'R',  'T',  'Y',  'U',  'I',  'O',  'P',  0xDB, 0xDD, 0x0D, 0xA2, 'A',  'S',
    'D',  'F',  'G',  'H',  'J',  'K',  'L',  0xBA, 0xDE, 0xC0, 0xA0, 0xDC, 'Z',  'X',  'C',  'V',
    'B',  'N',  'M',  0xBC, 0xBE, 0xBF, 0xA1, 0x6A, 0xA4, 0x20, 0x14, 0x70, 0x71, 0x72, 0x73, 0x74,
    0x75, 0x76, 0x77, 0x78, 0x79, 0x13, 0x91, 0x67, 0x68, 0x69, 0x6D, 0x64, 0x65, 0x66, 0x6B, 0x61,
    0x62, 0x63, 0x60, 0x6E, 0,    0,    0xE2, 0x7A, 0x7B,
};
// clang-format on

struct ExtendedVirtualKey {
    std::uint32_t scanCode;
    std::uint32_t vk;
};

// clang-format off
constexpr ExtendedVirtualKey kExtendedVirtualKeys[] = {
    {0x1C, 0x0D}, {0x1D, kVkRightControl}, {0x35, 0x6F}, {0x37, 0x2C}, {0x38, kVkRightMenu},
    {0x45, 0x90}, {0x47, 0x24}, {0x48, 0x26}, {0x49, 0x21}, {0x4B, 0x25}, {0x4D, 0x27},
    {0x4F, 0x23}, {0x50, 0x28}, {0x51, 0x22}, {0x52, 0x2D}, {0x53, 0x2E}, {0x5B, 0x5B},
    {0x5C, 0x5C}, {0x5D, 0x5D},
};
// clang-format on

constexpr std::uint32_t kAltScanCode = 0x38;

// A key's record with its extended and up flags, before the Alt state is known.
LowLevelKeyRecord recordOfSet1Key(const Set1Key& key, bool release, std::uint32_t time) {
    LowLevelKeyRecord record;
    record.vkCode = virtualKeyOfSet1(key);
    record.scanCode = key.scanCode;
    record.time = time;
    if (key.extended)
        record.flags |= kKeyFlagExtended;
    if (release)
        record.flags |= kKeyFlagUp;
    return record;
}

}  // namespace

std::optional<Set1Key> set1KeyOfEvdev(int evdevCode) {
    if (keepsItsNumber(evdevCode))
        return Set1Key{std::uint32_t(evdevCode), false};
    if (evdevCode >= 183 && evdevCode <= 193)  // F13..F23
        return Set1Key{std::uint32_t(0x64 + evdevCode - 183), false};
    for (const EvdevKey& entry : kEvdevKeys) {
        if (entry.evdev == evdevCode)
            return entry.key;
    }
    return std::nullopt;
}

std::optional<Set1Key> set1KeyOfQtKey(int qtKey, bool keypad) {
    if (keypad) {
        if (auto key = findKey(kKeypadKeys, qtKey))
            return key;
    }
    if (auto key = findKey(kNavigationKeys, qtKey))
        return Set1Key{key->scanCode, !keypad};
    if (auto key = letterOrDigitOrFunctionKey(qtKey))
        return key;
    return findKey(kQtKeys, qtKey);
}

std::uint32_t virtualKeyOfSet1(Set1Key key) {
    if (key.extended) {
        for (const ExtendedVirtualKey& entry : kExtendedVirtualKeys) {
            if (entry.scanCode == key.scanCode)
                return entry.vk;
        }
        return 0;
    }
    if (key.scanCode < kVirtualKeys.size())
        return kVirtualKeys[key.scanCode];
    if (key.scanCode >= 0x64 && key.scanCode <= 0x6E)  // F13..F23
        return 0x7C + (key.scanCode - 0x64);
    if (key.scanCode == 0x76)  // F24
        return 0x87;
    return 0;
}

std::optional<LowLevelKeyRecord> KeyEventRecorder::record(const QKeyEvent& event,
                                                          std::uint32_t time) {
    const bool release = event.type() == QEvent::KeyRelease;
    if (!release && event.type() != QEvent::KeyPress)
        return std::nullopt;

    // An X key code is the evdev code + 8; 0 means the platform gave none.
    const quint32 nativeCode = event.nativeScanCode();
    const std::optional<Set1Key> key =
        nativeCode > 8 ? set1KeyOfEvdev(int(nativeCode) - 8)
                       : set1KeyOfQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
    if (!key)
        return std::nullopt;

    LowLevelKeyRecord record = recordOfSet1Key(*key, release, time);

    if (key->scanCode == kAltScanCode) {
        bool& held = key->extended ? m_bRightAlt : m_bLeftAlt;
        held = !release;
        // An Alt key's own press carries the Alt-down flag, its release does not.
        if (!release)
            record.flags |= kKeyFlagAltDown;
        return record;
    }

    // An Alt key released while another program had the keyboard never reached us: the event's
    // modifiers tell.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & (Qt::AltModifier | Qt::GroupSwitchModifier))) {
        m_bLeftAlt = false;
        m_bRightAlt = false;
    }
    if (m_bLeftAlt || m_bRightAlt || (modifiers & Qt::AltModifier))
        record.flags |= kKeyFlagAltDown;
    return record;
}

std::optional<LowLevelKeyRecord> KeyEventRecorder::recordOfXKey(unsigned xKeyCode, bool release,
                                                                std::uint32_t time) {
    const std::optional<Set1Key> key =
        xKeyCode > 8 ? set1KeyOfEvdev(int(xKeyCode) - 8) : std::nullopt;
    if (!key)
        return std::nullopt;
    LowLevelKeyRecord record = recordOfSet1Key(*key, release, time);
    if (key->scanCode == kAltScanCode) {
        (key->extended ? m_bRightAlt : m_bLeftAlt) = !release;
        if (!release)
            record.flags |= kKeyFlagAltDown;
        return record;
    }
    // Every key of the display is seen: the Alt keys' state is exact.
    if (m_bLeftAlt || m_bRightAlt)
        record.flags |= kKeyFlagAltDown;
    return record;
}
