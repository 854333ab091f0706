#include "mouse/device/key_usage.h"

// clang-format off
const std::array<KeyUsagePair, 104> KeyUsageTable = {{
    // letters A..Z
    {30, 4}, {48, 5}, {46, 6}, {32, 7}, {18, 8}, {33, 9}, {34, 10}, {35, 11}, {23, 12},
    {36, 13}, {37, 14}, {38, 15}, {50, 16}, {49, 17}, {24, 18}, {25, 19}, {16, 20}, {19, 21},
    {31, 22}, {20, 23}, {22, 24}, {47, 25}, {17, 26}, {45, 27}, {21, 28}, {44, 29},
    // digits 1..9, 0
    {2, 30}, {3, 31}, {4, 32}, {5, 33}, {6, 34}, {7, 35}, {8, 36}, {9, 37}, {10, 38}, {11, 39},
    // Enter, Esc, Backspace, Tab, Space, punctuation, Caps Lock
    {28, 40}, {1, 41}, {14, 42}, {15, 43}, {57, 44}, {12, 45}, {13, 46}, {26, 47}, {27, 48},
    {43, 49}, {39, 51}, {40, 52}, {41, 53}, {51, 54}, {52, 55}, {53, 56}, {58, 57},
    // F1..F12
    {59, 58}, {60, 59}, {61, 60}, {62, 61}, {63, 62}, {64, 63}, {65, 64}, {66, 65}, {67, 66},
    {68, 67}, {87, 68}, {88, 69},
    // Print Screen, Scroll Lock, Pause, navigation and arrows
    {55, 70}, {70, 71}, {69, 72}, {82, 73}, {71, 74}, {73, 75}, {83, 76}, {79, 77}, {81, 78},
    {77, 79}, {75, 80}, {80, 81}, {72, 82},
    // keypad
    {225, 83}, {226, 84}, {227, 85}, {74, 86}, {78, 87}, {229, 88}, {230, 89}, {231, 90},
    {232, 91}, {233, 92}, {76, 93}, {234, 94}, {235, 95}, {236, 96}, {228, 97}, {237, 98},
    {224, 99},
    // Application
    {93, 101},
    // modifiers
    {29, 224}, {42, 225}, {56, 226}, {91, 227}, {238, 228}, {54, 229}, {239, 230}, {92, 231},
}};
// clang-format on

namespace {

// The pair whose `from` byte equals the value (the last one, should the table hold it twice);
// the pair's `to` byte goes to *out.
bool lookUp(int value, std::uint8_t KeyUsagePair::*from, std::uint8_t KeyUsagePair::*to, int* out) {
    const KeyUsagePair* match = nullptr;
    for (const KeyUsagePair& pair : KeyUsageTable) {
        if (pair.*from == value) {
            match = &pair;
        }
    }
    if (!match) {
        return false;
    }
    if (out) {
        *out = match->*to;
    }
    return true;
}

}  // namespace

bool scanCodeToUsage(int keyCode, int* usage) {
    return lookUp(keyCode, &KeyUsagePair::code, &KeyUsagePair::usage, usage);
}

bool usageToScanCode(int usage, int* keyCode) {
    return lookUp(usage, &KeyUsagePair::usage, &KeyUsagePair::code, keyCode);
}

namespace {

struct KeyName {
    int code;
    const char* name;
};

constexpr KeyName kKeyNames[] = {
    {1, "Esc"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "-"},
    {13, "="},
    {14, "Backspace"},
    {15, "Tab"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "["},
    {27, "]"},
    {28, "Enter"},
    {29, "LCtr"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, ";"},
    {40, "'"},
    {41, "`"},
    {42, "LShift"},
    {43, "\\"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, ","},
    {52, "."},
    {53, "/"},
    {54, "RShift"},
    {55, "Print Screen"},
    {56, "LAlt"},
    {57, "Space"},
    {58, "CapsLock"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "Pause Break"},
    {70, "Scroll Lock"},
    {71, "Home"},
    {72, "Up"},
    {73, "Page Up"},
    {74, "Num -"},
    {75, "Left"},
    {76, "Num 5"},
    {77, "Right"},
    {78, "Num +"},
    {79, "End"},
    {80, "Down"},
    {81, "Page Down"},
    {82, "Insert"},
    {83, "Delete"},
    {87, "F11"},
    {88, "F12"},
    {91, "LWindows"},
    {92, "RWindows"},
    {93, "App"},
    {100, "F13"},
    {101, "F14"},
    {102, "F15"},
    {103, "F16"},
    {104, "F17"},
    {105, "F18"},
    {106, "F19"},
    {107, "F20"},
    {108, "F21"},
    {109, "F22"},
    {110, "F23"},
    {118, "F24"},
    {224, "Num De"},
    {225, "Num Lock"},
    {226, "Num /"},
    {227, "Num *"},
    {228, "Num 9"},
    {229, "Num Enter"},
    {230, "Num 1"},
    {231, "Num 2"},
    {232, "Num 3"},
    {233, "Num 4"},
    {234, "Num 6"},
    {235, "Num 7"},
    {236, "Num 8"},
    {237, "Num 0"},
    {238, "RCtr"},
    {239, "RAlt"},
    {240, "Left Button"},
    {241, "Right Button"},
    {242, "Middle Button"},
};

}  // namespace

QString keyDisplayName(int keyCode, int) {
    for (const KeyName& key : kKeyNames) {
        if (key.code == keyCode) {
            return QString::fromLatin1(key.name);
        }
    }
    return QString();
}

void keyDisplayName(QString& name, int keyCode, int language) {
    name = keyDisplayName(keyCode, language);
}
