#include "keyboard/device/key_codes.h"

#include <array>

namespace {

constexpr uint16_t kNoPicker = kNoPickerIndexBase;  // replaced by 0x8000 + row below

struct KeyRow {
    KeyCode code;
    const char16_t* langKey;
    uint8_t virtualKey;
    uint8_t keypadVirtualKey;
    uint16_t pickerIndex;
    uint8_t outputCode;
};

// The rows of g_keyDefs that are not empty: key code, language key, virtual key, keypad
// virtual key, picker index, output code. Codes 54 and 310 both name Right Shift.
constexpr KeyRow kKeyRows[] = {
    {1, u"IDS_KEYBOARD_ESC", 27, 0, 37, 41},
    {2, u"IDS_KEYBOARD_1", 49, 0, 26, 30},
    {3, u"IDS_KEYBOARD_2", 50, 0, 27, 31},
    {4, u"IDS_KEYBOARD_3", 51, 0, 28, 32},
    {5, u"IDS_KEYBOARD_4", 52, 0, 29, 33},
    {6, u"IDS_KEYBOARD_5", 53, 0, 30, 34},
    {7, u"IDS_KEYBOARD_6", 54, 0, 31, 35},
    {8, u"IDS_KEYBOARD_7", 55, 0, 32, 36},
    {9, u"IDS_KEYBOARD_8", 56, 0, 33, 37},
    {10, u"IDS_KEYBOARD_9", 57, 0, 34, 38},
    {11, u"IDS_KEYBOARD_0", 48, 0, 35, 39},
    {12, u"IDS_KEYBOARD_MINUS", 189, 0, 41, 45},
    {13, u"IDS_KEYBOARD_EQU", 187, 0, 42, 46},
    {14, u"IDS_KEYBOARD_BS", 8, 0, 38, 42},
    {15, u"IDS_KEYBOARD_TAB", 9, 0, 39, 43},
    {16, u"IDS_KEYBOARD_Q", 81, 0, 16, 20},
    {17, u"IDS_KEYBOARD_W", 87, 0, 22, 26},
    {18, u"IDS_KEYBOARD_E", 69, 0, 4, 8},
    {19, u"IDS_KEYBOARD_R", 82, 0, 17, 21},
    {20, u"IDS_KEYBOARD_T", 84, 0, 19, 23},
    {21, u"IDS_KEYBOARD_Y", 89, 0, 24, 28},
    {22, u"IDS_KEYBOARD_U", 85, 0, 20, 24},
    {23, u"IDS_KEYBOARD_I", 73, 0, 8, 12},
    {24, u"IDS_KEYBOARD_O", 79, 0, 14, 18},
    {25, u"IDS_KEYBOARD_P", 80, 0, 15, 19},
    {26, u"IDS_KEYBOARD_SB1", 219, 0, 43, 47},
    {27, u"IDS_KEYBOARD_SB2", 221, 0, 44, 48},
    {28, u"IDS_KEYBOARD_ENTER", 13, 0, 36, 40},
    {29, u"IDS_KEYBOARD_LCTRL", 162, 0, 98, 224},
    {30, u"IDS_KEYBOARD_A", 65, 0, 0, 4},
    {31, u"IDS_KEYBOARD_S", 83, 0, 18, 22},
    {32, u"IDS_KEYBOARD_D", 68, 0, 3, 7},
    {33, u"IDS_KEYBOARD_F", 70, 0, 5, 9},
    {34, u"IDS_KEYBOARD_G", 71, 0, 6, 10},
    {35, u"IDS_KEYBOARD_H", 72, 0, 7, 11},
    {36, u"IDS_KEYBOARD_J", 74, 0, 9, 13},
    {37, u"IDS_KEYBOARD_K", 75, 0, 10, 14},
    {38, u"IDS_KEYBOARD_L", 76, 0, 11, 15},
    {39, u"IDS_KEYBOARD_SEM", 186, 0, 46, 51},
    {40, u"IDS_KEYBOARD_QUOT", 222, 0, 47, 52},
    {41, u"IDS_KEYBOARD_AID1", 192, 0, 48, 53},
    {42, u"IDS_KEYBOARD_LSHIFT", 160, 0, 99, 225},
    {43, u"IDS_KEYBOARD_AV", 220, 0, 45, 49},
    {44, u"IDS_KEYBOARD_Z", 90, 0, 25, 29},
    {45, u"IDS_KEYBOARD_X", 88, 0, 23, 27},
    {46, u"IDS_KEYBOARD_C", 67, 0, 2, 6},
    {47, u"IDS_KEYBOARD_V", 86, 0, 21, 25},
    {48, u"IDS_KEYBOARD_B", 66, 0, 1, 5},
    {49, u"IDS_KEYBOARD_N", 78, 0, 13, 17},
    {50, u"IDS_KEYBOARD_M", 77, 0, 12, 16},
    {51, u"IDS_KEYBOARD_COMMA", 188, 0, 49, 54},
    {52, u"IDS_KEYBOARD_PER", 190, 0, 50, 55},
    {53, u"IDS_KEYBOARD_VIR", 191, 0, 51, 56},
    {54, u"IDS_KEYBOARD_RSHIFT", 161, 0, 103, 229},
    {55, u"IDS_KEYBOARD_S_AST", 106, 0, 81, 85},
    {56, u"IDS_KEYBOARD_LALT", 164, 0, 100, 226},
    {57, u"IDS_KEYBOARD_SPACE", 32, 0, 40, 44},
    {58, u"IDS_KEYBOARD_CAPS", 20, 0, 78, 57},
    {59, u"IDS_KEYBOARD_F1", 112, 0, 52, 58},
    {60, u"IDS_KEYBOARD_F2", 113, 0, 53, 59},
    {61, u"IDS_KEYBOARD_F3", 114, 0, 54, 60},
    {62, u"IDS_KEYBOARD_F4", 115, 0, 55, 61},
    {63, u"IDS_KEYBOARD_F5", 116, 0, 56, 62},
    {64, u"IDS_KEYBOARD_F6", 117, 0, 57, 63},
    {65, u"IDS_KEYBOARD_F7", 118, 0, 58, 64},
    {66, u"IDS_KEYBOARD_F8", 119, 0, 59, 65},
    {67, u"IDS_KEYBOARD_F9", 120, 0, 60, 66},
    {68, u"IDS_KEYBOARD_F10", 121, 0, 61, 67},
    {69, u"IDS_KEYBOARD_PAUSE", 19, 0, 65, 72},
    {70, u"IDS_KEYBOARD_SCROLL", 145, 0, 77, 71},
    {71, u"IDS_KEYBOARD_S_7", 103, 36, 91, 95},
    {72, u"IDS_KEYBOARD_S_8", 104, 38, 92, 96},
    {73, u"IDS_KEYBOARD_S_9", 105, 33, 93, 97},
    {74, u"IDS_KEYBOARD_S_MINUS", 109, 0, 82, 86},
    {75, u"IDS_KEYBOARD_S_4", 100, 37, 88, 92},
    {76, u"IDS_KEYBOARD_S_5", 101, 12, 89, 93},
    {77, u"IDS_KEYBOARD_S_6", 102, 39, 90, 94},
    {78, u"IDS_KEYBOARD_S_PLUS", 107, 0, 83, 87},
    {79, u"IDS_KEYBOARD_S_1", 97, 35, 85, 89},
    {80, u"IDS_KEYBOARD_S_2", 98, 40, 86, 90},
    {81, u"IDS_KEYBOARD_S_3", 99, 34, 87, 91},
    {82, u"IDS_KEYBOARD_S_0", 96, 45, 94, 98},
    {83, u"IDS_KEYBOARD_S_DEL", 110, 46, 95, 99},
    {84, u"IDS_KEYBOARD_SYSREQ", 44, 0, kNoPicker, 0},
    {86, u"IDS_KEYBOARD_K45", 226, 0, 96, 100},
    {87, u"IDS_KEYBOARD_F11", 122, 0, 62, 68},
    {88, u"IDS_KEYBOARD_F12", 123, 0, 63, 69},
    {100, nullptr, 124, 0, kNoPicker, 0},
    {112, u"IDS_KEYBOARD_ROMA", 255, 0, kNoPicker, 136},
    {113, u"IDS_KEYBOARD_KL", 233, 0, kNoPicker, 145},
    {114, u"IDS_KEYBOARD_KR", 255, 0, kNoPicker, 144},
    {115, u"IDS_KEYBOARD_K56", 193, 0, kNoPicker, 135},
    {121, u"IDS_KEYBOARD_CHG", 255, 0, kNoPicker, 138},
    {123, u"IDS_KEYBOARD_N_CHG", 235, 0, kNoPicker, 139},
    {125, u"IDS_KEYBOARD_K14", 255, 0, kNoPicker, 137},
    {126, u"IDS_KEYBOARD_K107", 194, 0, kNoPicker, 133},
    {272, u"MEDIA_PREV_TRACK_4", 177, 0, kNoPicker, 208},
    {281, u"MEDIA_Next_TRACK_5", 176, 0, kNoPicker, 209},
    {284, u"IDS_KEYBOARD_S_ENTER", 13, 0, 84, 88},
    {285, u"IDS_KEYBOARD_RCTRL", 163, 0, 102, 228},
    {288, u"MEDIA_MUTE_8", 173, 0, kNoPicker, 205},
    {289, u"MEDIA_CALC_17", 183, 0, kNoPicker, 196},
    {290, u"MEDIA_PALY_PAUSE_2", 179, 0, kNoPicker, 206},
    {292, u"MEDIA_STOP_PALY_3", 178, 0, kNoPicker, 207},
    {302, u"MEDIA_V_LOW_6", 174, 0, kNoPicker, 193},
    {304, u"MEDIA_V_ADD_7", 175, 0, kNoPicker, 192},
    {306, u"MEDIA_WWW_HOME_9", 172, 0, kNoPicker, 199},
    {309, u"IDS_KEYBOARD_S_VIR", 111, 0, 80, 84},
    {310, u"IDS_KEYBOARD_RSHIFT", 161, 0, 103, 229},
    {311, u"IDS_KEYBOARD_PRINT", 44, 0, 64, 70},
    {312, u"IDS_KEYBOARD_RALT", 165, 0, 104, 230},
    {325, u"IDS_KEYBOARD_NUM", 144, 0, 79, 83},
    {326, u"IDS_KEYBOARD_BREAK", 3, 0, 66, 72},
    {327, u"IDS_KEYBOARD_HOME", 36, 0, 69, 74},
    {328, u"IDS_KEYBOARD_UP", 38, 0, 73, 82},
    {329, u"IDS_KEYBOARD_PAGE_UP", 33, 0, 71, 75},
    {331, u"IDS_KEYBOARD_LEFT", 37, 0, 75, 80},
    {333, u"IDS_KEYBOARD_RIGHT", 39, 0, 76, 79},
    {335, u"IDS_KEYBOARD_END", 35, 0, 70, 77},
    {336, u"IDS_KEYBOARD_DOWN", 40, 0, 74, 81},
    {337, u"IDS_KEYBOARD_PAGE_DOWN", 34, 0, 72, 78},
    {338, u"IDS_KEYBOARD_INSERT", 45, 0, 67, 73},
    {339, u"IDS_KEYBOARD_DELETE", 46, 0, 68, 76},
    {347, u"IDS_KEYBOARD_LWIN", 91, 0, 101, 227},
    {348, u"IDS_KEYBOARD_RWIN", 92, 0, 105, 231},
    {349, u"IDS_KEYBOARD_APP", 93, 0, 97, 101},
    {350, u"IDS_KEYBOARD_POWER", 255, 0, kNoPicker, 129},
    {351, u"IDS_KEYBOARD_SLEEP", 95, 0, kNoPicker, 130},
    {353, u"IDS_KEYBOARD_ROLL_UP", 209, 0, 110, 244},
    {354, u"IDS_KEYBOARD_ROLL_DOWN", 210, 0, 111, 245},
    {355, u"IDS_KEYBOARD_WAKE", 255, 0, kNoPicker, 131},
    {357, u"MEDIA_WWW_SEARCH_15", 170, 0, kNoPicker, 198},
    {358, u"MEDIA_WWW_FAVORITE_14", 171, 0, kNoPicker, 204},
    {359, u"MEDIA_WWW_REFRESH_10", 168, 0, kNoPicker, 203},
    {360, u"MEDIA_WWW_STOP_11", 169, 0, kNoPicker, 202},
    {361, u"MEDIA_WWW_FORWARD_13", 167, 0, kNoPicker, 201},
    {362, u"MEDIA_WWW_BACK_12", 166, 0, kNoPicker, 200},
    {363, u"MEDIA_MY_PC_16", 182, 0, kNoPicker, 197},
    {364, u"MEDIA_MAIL_18", 180, 0, kNoPicker, 195},
    {365, u"MEDIA_PALYER_1", 181, 0, kNoPicker, 194},
    {366, u"IDS_KEYBOARD_MOU_PANLEFT", 136, 0, kNoPicker, 0},
    {367, u"IDS_KEYBOARD_MOU_PANRIGHT", 137, 0, kNoPicker, 0},
    {368, u"IDS_KEYBOARD_MOU_DBCLICK", 138, 0, kNoPicker, 0},
    {369, u"IDS_KEYBOARD_MOU_LEFT", 1, 0, 107, 241},
    {370, u"IDS_KEYBOARD_MOU_RIGHT", 2, 0, 108, 242},
    {371, u"IDS_KEYBOARD_MOU_MIDDLE", 4, 0, 109, 243},
    {372, u"IDS_KEYBOARD_FUNC_ZOOMOUT", 139, 0, kNoPicker, 210},
    {373, u"IDS_KEYBOARD_FUNC_ZOOMIN", 140, 0, kNoPicker, 211},
    {374, u"IDS_KEYBOARD_FUNC_COPY", 151, 0, kNoPicker, 0},
    {375, u"IDS_KEYBOARD_FUNC_CUT", 152, 0, kNoPicker, 0},
    {376, u"IDS_KEYBOARD_FUNC_PASTE", 153, 0, kNoPicker, 0},
    {377, u"IDS_KEYBOARD_FUNC_MINI", 154, 0, kNoPicker, 0},
    {378, u"IDS_KEYBOARD_FUNC_MAXI", 155, 0, kNoPicker, 0},
    {379, u"IDS_KEYBOARD_FUNC_WORD", 156, 0, kNoPicker, 212},
    {380, u"IDS_KEYBOARD_FUNC_EXCEL", 157, 0, kNoPicker, 213},
    {381, u"IDS_KEYBOARD_FUNC_POWERPOINT", 158, 0, kNoPicker, 0},
    {382, u"IDS_KEYBOARD_FUNC_CALENDAR", 159, 0, kNoPicker, 0},
};

constexpr int RowOfCode(KeyCode code) {
    if (code < 256)
        return code;
    if (code < 512)
        return (code & 0xFF) + 128;
    return code - 256;
}

constexpr std::array<KeyDef, kKeyDefCount> BuildKeyDefs() {
    std::array<KeyDef, kKeyDefCount> defs{};
    for (KeyDef& d : defs)
        d = KeyDef{nullptr, 0, 0, kEmptyPickerIndex, 0};
    for (const KeyRow& r : kKeyRows) {
        int row = RowOfCode(r.code);
        uint16_t picker = r.pickerIndex == kNoPicker
                              ? static_cast<uint16_t>(kNoPickerIndexBase + row)
                              : r.pickerIndex;
        defs[row] = KeyDef{r.langKey, r.virtualKey, r.keypadVirtualKey, picker, r.outputCode};
    }
    return defs;
}

constexpr std::array<KeyDef, kKeyDefCount> kCheckedDefs = BuildKeyDefs();
static_assert(kCheckedDefs[54].pickerIndex == 103 && kCheckedDefs[182].pickerIndex == 103);
static_assert(kCheckedDefs[157].virtualKey == 163);  // Right Ctrl, code 285
static_assert(kCheckedDefs[0].pickerIndex == kEmptyPickerIndex);

bool IsEmptyRow(const KeyDef& d) {
    return d.pickerIndex == kEmptyPickerIndex;
}

}  // namespace

extern const std::array<KeyDef, kKeyDefCount> g_keyDefs = BuildKeyDefs();

const KeyCode g_keyList[kKeyListCount] = {
    30,  48,  46,  32,  18, 33, 34,  35,  23,  36, 37,  38, 50,  49,  24,  25,  16,  19,
    31,  20,  22,  47,  17, 45, 21,  44,  2,   3,  4,   5,  6,   7,   8,   9,   10,  11,
    28,  1,   14,  15,  57, 12, 13,  26,  27,  43, 39,  40, 41,  51,  52,  53,  59,  60,
    61,  62,  63,  64,  65, 66, 67,  68,  87,  88, 311, 69, 338, 339, 327, 335, 329, 337,
    328, 336, 331, 333, 70, 58, 349, 29,  285, 42, 54,  56, 312, 347, 348, 79,  80,  81,
    75,  76,  77,  71,  72, 73, 82,  325, 284, 83, 309, 55, 74,  78,  86,  115,
};

const uint16_t g_mediaUsages[kMediaCount] = {
    0x183, 0xCD,  0xB7,  0xB6,  0xB5,  0xEA,  0xE9,  0xE2,  0x223,
    0x227, 0x226, 0x224, 0x225, 0x22A, 0x221, 0x194, 0x192, 0x18A,
};

const KeyCode g_mediaKeyCodes[kMediaCount] = {
    365, 290, 292, 272, 281, 302, 304, 288, 306, 359, 360, 362, 361, 358, 357, 363, 289, 364,
};

const char16_t* const g_mediaLangKeys[kMediaCount] = {
    u"MEDIA_PALYER_1",       u"MEDIA_PALY_PAUSE_2",    u"MEDIA_STOP_PALY_3",
    u"MEDIA_PREV_TRACK_4",   u"MEDIA_Next_TRACK_5",    u"MEDIA_V_LOW_6",
    u"MEDIA_V_ADD_7",        u"MEDIA_MUTE_8",          u"MEDIA_WWW_HOME_9",
    u"MEDIA_WWW_REFRESH_10", u"MEDIA_WWW_STOP_11",     u"MEDIA_WWW_BACK_12",
    u"MEDIA_WWW_FORWARD_13", u"MEDIA_WWW_FAVORITE_14", u"MEDIA_WWW_SEARCH_15",
    u"MEDIA_MY_PC_16",       u"MEDIA_CALC_17",         u"MEDIA_MAIL_18",
};

const uint16_t g_consumerUsageList[kConsumerUsageCount] = {
    0xE9,  0xEA,  0x183, 0x18A, 0x192, 0x194, 0x221, 0x223, 0x224,
    0x225, 0x226, 0x227, 0x22A, 0xE2,  0xCD,  0xB7,  0xB6,  0xB5,
};

int KeyCodeToIndex(KeyCode code) {
    return RowOfCode(code);
}

KeyCode KeyIndexToCode(int row) {
    if (row >= 0 && row < 128)
        return static_cast<KeyCode>(row);
    if (row >= 128 && row < kKeyDefCount)
        return static_cast<KeyCode>(row + 128);
    return 0;
}

const KeyDef* KeyDefOf(KeyCode code) {
    int row = KeyCodeToIndex(code);
    if (code == 0 || row >= kKeyDefCount)
        return nullptr;
    return &g_keyDefs[row];
}

KeyCode PickerIndexToKeyCode(uint16_t pickerIndex) {
    if (pickerIndex == kEmptyPickerIndex)
        return 0;
    for (int row = 0; row < kKeyDefCount; ++row) {
        if (g_keyDefs[row].pickerIndex == pickerIndex)
            return KeyIndexToCode(row);
    }
    return 0;
}

uint16_t KeyCodeToPickerIndex(KeyCode code) {
    const KeyDef* d = KeyDefOf(code);
    return d ? d->pickerIndex : kEmptyPickerIndex;
}

KeyUsage KeyCodeToUsage(KeyCode code) {
    const KeyDef* d = KeyDefOf(code);
    uint8_t out = d ? d->outputCode : 0;
    if (out == 0 || out == 255)
        return {0, 0};
    if (out >= 129 && out <= 131)
        return {1, out};
    if (out >= 241 && out <= 248)
        return {2, out};
    return {7, out};
}

KeyCode UsageToKeyCode(uint16_t page, uint16_t usage) {
    unsigned out = 0;
    if (page == 7) {
        out = usage;
    } else if (page == 1) {
        out = (usage >= 0x81 && usage <= 0x83) ? usage : 0;
    } else if (page == 0x0C) {
        for (int i = 0; i < kConsumerUsageCount; ++i) {
            if (g_consumerUsageList[i] == usage) {
                out = 192 + i;
                break;
            }
        }
    }
    if (out == 0 || out > 255)
        return 0;
    for (int row = 0; row < kKeyDefCount; ++row) {
        if (!IsEmptyRow(g_keyDefs[row]) && g_keyDefs[row].outputCode == out)
            return KeyIndexToCode(row);
    }
    return 0;
}

KeyCode VirtualKeyToKeyCode(unsigned virtualKey) {
    switch (virtualKey) {
        case 1:
        case 2:
        case 4:
        case 255:
            return 0;
        case 16:
            return 42;
        case 17:
            return 29;
        case 18:
            return 56;
        case 44:
            return 311;
        default:
            break;
    }
    if (virtualKey == 0 || (virtualKey >= 136 && virtualKey <= 159) || virtualKey > 255)
        return 0;
    for (int row = 0; row < kKeyDefCount; ++row) {
        if (!IsEmptyRow(g_keyDefs[row]) && g_keyDefs[row].virtualKey == virtualKey)
            return KeyIndexToCode(row);
    }
    return 0;
}

KeyCode KeyCodeFromHookKey(unsigned virtualKey, uint32_t keystrokeFlags) {
    KeyCode k = VirtualKeyToKeyCode(virtualKey);
    KeyCode s = static_cast<KeyCode>((keystrokeFlags >> 16) & 0x1FF);
    if (s == 54)
        return 54;
    if (virtualKey == 255)
        return s;
    if ((s & 0xFF) == 0)
        return k;
    const KeyDef* rowOfS = KeyDefOf(s);
    if (rowOfS != nullptr && !IsEmptyRow(*rowOfS) &&
        (virtualKey == rowOfS->virtualKey ||
         (rowOfS->keypadVirtualKey != 0 && virtualKey == rowOfS->keypadVirtualKey)))
        return s;
    if (static_cast<int>(s & 0xFF) == KeyCodeToIndex(k))
        return s;
    return k;
}

KeyCode KeyCodeFromModifierBit(unsigned modifierBits) {
    static constexpr KeyCode kModifierKeys[8] = {29, 42, 56, 347, 285, 54, 312, 348};
    for (int bit = 0; bit < 8; ++bit) {
        if (modifierBits & (1u << bit))
            return kModifierKeys[bit];
    }
    return 0;
}

bool IsUpOnlyKey(KeyCode code) {
    return code == 84 || code == 113 || code == 114 || code == 311;
}
