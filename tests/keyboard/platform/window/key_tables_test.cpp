// The physical-key tables against the program's key codes: each key of the keyboard and each
// multimedia key gives, through the platform's records, the key code the program knows it by.
#include "keyboard/platform/window/key_tables.h"

#include "keyboard/device/key_codes.h"
#include "keyboard/platform/window/window_constants.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr unsigned kXOffset = 8;

// Evdev codes of the keys whose key code is not their evdev code (for the others, codes 1 to
// 88, the two agree).
const std::map<KeyCode, unsigned> kEvdevOfKeyCode = {
    {69, 119},   // Pause
    {115, 89},   // K56
    {284, 96},   // Num Enter
    {285, 97},   // Right Ctrl
    {309, 98},   // Num /
    {311, 99},   // Print Screen
    {312, 100},  // Right Alt
    {325, 69},   // Num Lock
    {327, 102},
    {328, 103},
    {329, 104},
    {331, 105},
    {333, 106},
    {335, 107},
    {336, 108},
    {337, 109},
    {338, 110},
    {339, 111},
    {347, 125},  // Left Win
    {348, 126},  // Right Win
    {349, 127},  // Application
    // The multimedia keys, as the kernel names their consumer usages.
    {365, 171},
    {290, 164},
    {292, 166},
    {272, 165},
    {281, 163},
    {302, 114},
    {304, 115},
    {288, 113},
    {306, 172},
    {359, 173},
    {360, 128},
    {362, 158},
    {361, 159},
    {358, 156},
    {357, 217},
    {363, 144},
    {289, 140},
    {364, 155},
};

unsigned EvdevOf(KeyCode code) {
    const auto it = kEvdevOfKeyCode.find(code);
    return it != kEvdevOfKeyCode.end() ? it->second : code;
}

UINT GenericVk(UINT sided) {
    switch (sided) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return sided;
    }
}

void ExpectKey(KeyCode code) {
    SCOPED_TRACE(testing::Message() << "key code " << code);
    const unsigned x = EvdevOf(code) + kXOffset;
    const PhysicalKey* key = PhysicalKeyOfXKeycode(x);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->scanCode, code & 0xFF);
    EXPECT_EQ(key->extended, (code & 0x100) != 0);
    const KeyStroke down = MakeKeyStroke(x, true, false, KeyStrokeState{});
    const KeyStroke up = MakeKeyStroke(x, false, false, KeyStrokeState{});
    ASSERT_NE(KeyDefOf(code), nullptr);
    EXPECT_EQ(down.sidedVirtualKey, KeyDefOf(code)->virtualKey);
    EXPECT_EQ(down.virtualKey, GenericVk(KeyDefOf(code)->virtualKey));
    EXPECT_EQ(KeyCodeFromHookKey(down.virtualKey, static_cast<uint32_t>(down.flags)), code);
    EXPECT_EQ(KeyCodeFromHookKey(up.virtualKey, static_cast<uint32_t>(up.flags)), code);
}

TEST(PhysicalKeys, TheKeyboardsKeysGiveTheirScanCodeVirtualKeyAndKeyCode) {
    for (KeyCode code : g_keyList)
        ExpectKey(code);
}

TEST(PhysicalKeys, TheMultimediaKeysGiveTheirKeyCodes) {
    for (KeyCode code : g_mediaKeyCodes)
        ExpectKey(code);
}

TEST(PhysicalKeys, KeypadNumLockAndTheKeysThatChangeWithAModifier) {
    struct Case {
        const char* what;
        unsigned evdev;
        KeyStrokeState state;
        UINT vk;
        KeyCode code;
        bool releaseOnly;
    };
    const Case cases[] = {
        {"Num 7 with Num Lock", 71, {true, false, false}, 0x67, 71, false},
        {"Num 7 without: Home", 71, {false, false, false}, VK_HOME, 71, false},
        {"Num 5 without: Clear", 76, {false, false, false}, VK_CLEAR, 76, false},
        {"Num . without: Delete", 83, {false, false, false}, VK_DELETE, 83, false},
        {"Home is not the keypad's", 102, {false, false, false}, VK_HOME, 327, false},
        {"Print Screen", 99, {}, VK_SNAPSHOT, 311, true},
        {"Alt+Print Screen: SysRq", 99, {true, true, false}, VK_SNAPSHOT, 84, true},
        {"Ctrl+Pause: Break", 119, {true, false, true}, VK_CANCEL, 326, false},
        {"Hanja", 123, {}, 233, 113, true},
        {"Hangul", 122, {}, 255, 114, true},
        {"K45", 86, {}, 226, 86, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyStroke k = MakeKeyStroke(c.evdev + kXOffset, true, false, c.state);
        EXPECT_EQ(k.virtualKey, c.vk);
        EXPECT_EQ(KeyCodeFromHookKey(k.virtualKey, static_cast<uint32_t>(k.flags)), c.code);
        EXPECT_EQ(k.releaseOnly, c.releaseOnly);
        EXPECT_TRUE(IsUpOnlyKey(c.code) == c.releaseOnly);
    }
}

TEST(PhysicalKeys, KeysTheTablesDoNotKnowGiveNoKey) {
    for (unsigned x : {0u, 7u, 8u + 84u, 8u + 247u, 300u}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PhysicalKeyOfXKeycode(x), nullptr);
        const KeyStroke k = MakeKeyStroke(x, true, false, KeyStrokeState{});
        EXPECT_EQ(k.virtualKey, 0u);
        EXPECT_EQ(k.flags, 1);
        EXPECT_EQ(KeyCodeFromHookKey(k.virtualKey, static_cast<uint32_t>(k.flags)), 0);
    }
}

}  // namespace
