#include "keyboard/app/lighting_preview_tables.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The rising half given, the falling half its mirror.
template <size_t N>
constexpr std::array<uint8_t, N> MirroredLevels(std::initializer_list<uint8_t> half) {
    std::array<uint8_t, N> levels{};
    size_t i = 0;
    for (uint8_t v : half)
        levels[i++] = v;
    for (size_t k = 0; k < N / 2; ++k)
        levels[N / 2 + k] = levels[N / 2 - 1 - k];
    return levels;
}

// The values given, zeros after them.
template <size_t N>
constexpr std::array<uint8_t, N> ZeroPaddedLevels(std::initializer_list<uint8_t> head) {
    std::array<uint8_t, N> levels{};
    size_t i = 0;
    for (uint8_t v : head)
        levels[i++] = v;
    return levels;
}

constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 |
           static_cast<COLORREF>(b) << 16;
}

}  // namespace

const std::array<std::array<UINT, kPreviewRows>, kPreviewColumns> PreviewKeyMatrix = {{
    {{0, 0, 0, 0, 1082, 1083}},
    {{0, 1029, 1056, 1069, 1199, 1084}},
    {{1022, 1030, 1044, 1058, 1071, 1085}},
    {{1010, 1031, 1045, 1059, 1072, 0}},
    {{1011, 1032, 1046, 1060, 1073, 0}},
    {{1012, 1033, 1047, 1061, 1074, 0}},
    {{1013, 1034, 1048, 1062, 1075, 1090}},
    {{0, 1035, 1049, 1063, 1076, 0}},
    {{1014, 1036, 1050, 1064, 1077, 0}},
    {{1015, 1037, 1051, 1065, 1078, 1086}},
    {{1023, 1038, 1052, 1066, 1079, 1086}},
    {{1024, 1039, 1053, 1067, 1080, 1174}},
    {{1025, 1040, 1054, 1068, 1200, 1088}},
    {{1026, 1041, 1055, 1042, 0, 0}},
    {{1027, 1043, 1070, 1042, 1081, 1089}},
    {{1028, 1043, 1070, 0, 1081, 1089}},
    {{1091, 1094, 1097, 0, 0, 1100}},
    {{1092, 1095, 1098, 0, 1103, 1101}},
    {{1093, 1096, 1099, 0, 0, 1102}},
    {{0, 1104, 1108, 1112, 1115, 1120}},
    {{0, 1105, 1109, 1113, 1116, 1120}},
    {{0, 1106, 1110, 1114, 1117, 1119}},
    {{0, 1107, 0, 1111, 1118, 0}},
}};

const std::array<UINT, kPreviewSlotCount> PreviewKeyPath = {
    1093, 1092, 1091, 1028, 1027, 1026, 1025, 1024, 1023, 1015, 1014, 1013, 1012, 1011, 1010, 1022,
    1029, 1056, 1069, 1082, 1083, 1084, 1085, 1090, 1086, 1174, 1088, 1089, 1100, 1101, 1102, 1120,
    1119, 1118, 1111, 1107, 1106, 1105, 1104, 1096, 1095, 1094, 1043, 1041, 1040, 1039, 1038, 1037,
    1036, 1035, 1034, 1033, 1032, 1031, 1030, 1044, 1058, 1199, 1071, 1072, 1073, 1074, 1075, 1076,
    1077, 1078, 1079, 1080, 1200, 1081, 1103, 1115, 1116, 1117, 1114, 1110, 1109, 1108, 1099, 1098,
    1097, 1070, 1055, 1054, 1053, 1052, 1051, 1050, 1049, 1048, 1047, 1046, 1045, 1059, 1060, 1061,
    1062, 1063, 1064, 1065, 1066, 1067, 1068, 1042, 1112, 1113,
};

namespace {
constexpr UINT kRing0[] = {1051};
constexpr UINT kRing1[] = {1038, 1052, 1065, 1064, 1050, 1037, 1023};
constexpr UINT kRing2[] = {1024, 1039, 1053, 1066, 1078, 1077, 1076, 1063, 1049, 1036, 1015};
constexpr UINT kRing3[] = {1040, 1054, 1067, 1079, 1075, 1062, 1048, 1035, 1014};
constexpr UINT kRing4[] = {1025, 1041, 1055, 1068, 1080, 1086, 1090, 1074, 1061, 1047, 1034};
constexpr UINT kRing5[] = {1026, 1200, 1174, 1073, 1060, 1046, 1033, 1013};
constexpr UINT kRing6[] = {1027, 1088, 1072, 1059, 1045, 1032, 1012, 1043, 1042, 1081, 1070};
constexpr UINT kRing7[] = {1028, 1094, 1097, 1089, 1085, 1071, 1058, 1044, 1031, 1011};
constexpr UINT kRing8[] = {1091, 1095, 1098, 1100, 1084, 1030, 1010, 1103, 1199};
constexpr UINT kRing9[] = {1092, 1096, 1099, 1082, 1069, 1056, 1101};
constexpr UINT kRing10[] = {1022, 1029, 1083, 1102, 1093};
}  // namespace

const std::array<PreviewKeyList, kPreviewRingCount> PreviewRings = {{
    {kRing0, std::size(kRing0)},
    {kRing1, std::size(kRing1)},
    {kRing2, std::size(kRing2)},
    {kRing3, std::size(kRing3)},
    {kRing4, std::size(kRing4)},
    {kRing5, std::size(kRing5)},
    {kRing6, std::size(kRing6)},
    {kRing7, std::size(kRing7)},
    {kRing8, std::size(kRing8)},
    {kRing9, std::size(kRing9)},
    {kRing10, std::size(kRing10)},
    {nullptr, 0},  // the empty twelfth ring
}};

const std::array<uint8_t, 32> RainbowRampUp = {
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255,
};

const std::array<uint8_t, 96> WaveLevels = MirroredLevels<96>({
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255,
});

const std::array<uint8_t, 129> CometLevels = ZeroPaddedLevels<129>({
    0,   4,   8,   14,  22,  33,  45,  61,  77,  94,  114, 134, 158, 182, 206, 234,
    255, 248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182, 176, 170, 164, 158,
    152, 146, 140, 134, 129, 124, 119, 114, 109, 104, 99,  94,  89,  85,  81,  77,
    73,  69,  65,  61,  57,  53,  49,  45,  42,  39,  36,  33,  30,  27,  24,  22,
    20,  18,  16,  14,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   2,   1,
});

const std::array<uint8_t, 128> BreathLevels = MirroredLevels<128>({
    3,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255,
});

const std::array<uint8_t, kPreviewSlotCount> PreviewTwinkleOrder = {
    88, 24, 101, 57, 16, 69, 35,  34, 36, 51, 78, 18,  12,  66, 97, 9,  33, 41, 55, 52, 48, 95,
    77, 70, 10,  23, 39, 3,  102, 17, 65, 22, 31, 4,   85,  76, 15, 60, 54, 21, 83, 94, 6,  61,
    49, 20, 5,   14, 68, 98, 71,  27, 81, 1,  0,  87,  46,  75, 37, 73, 32, 79, 8,  29, 72, 56,
    44, 99, 13,  47, 42, 93, 91,  80, 86, 89, 43, 28,  58,  59, 38, 53, 2,  62, 64, 90, 96, 74,
    92, 40, 25,  26, 7,  30, 50,  84, 45, 67, 19, 103, 100, 82, 11, 63, 0,  0,
};

namespace {
constexpr UINT kScript1Row0[] = {1022, 1102};
constexpr UINT kScript1Row1[] = {1010, 1101};
constexpr UINT kScript1Row2[] = {1011, 1100, 1029, 1103};
constexpr UINT kScript1Row3[] = {1012, 1089, 1030, 1081, 1056};
constexpr UINT kScript1Row4[] = {1013, 1088, 1031, 1044, 1070};
constexpr UINT kScript1Row5[] = {1014, 1174, 1032, 1080, 1045, 1068};
constexpr UINT kScript1Row6[] = {1015, 1086, 1033, 1079, 1046, 1067};
constexpr UINT kScript1Row7[] = {1023, 1078, 1034, 1078, 1047, 1066};
constexpr UINT kScript1Row8[] = {1038, 1077, 1035, 1077, 1048, 1065};
constexpr UINT kScript1Row9[] = {1052, 1076, 1036, 1064, 1049, 1064};
constexpr UINT kScript1Row10[] = {1065, 1063, 1050, 1050, 1050, 1050};
constexpr UINT kScript1Row11[] = {1064, 1049};
constexpr UINT kScript1Row12[] = {1050, 1050};
}  // namespace

const std::array<PreviewKeyList, 20> PreviewScript1 = {{
    {kScript1Row0, std::size(kScript1Row0)},
    {kScript1Row1, std::size(kScript1Row1)},
    {kScript1Row2, std::size(kScript1Row2)},
    {kScript1Row3, std::size(kScript1Row3)},
    {kScript1Row4, std::size(kScript1Row4)},
    {kScript1Row5, std::size(kScript1Row5)},
    {kScript1Row6, std::size(kScript1Row6)},
    {kScript1Row7, std::size(kScript1Row7)},
    {kScript1Row8, std::size(kScript1Row8)},
    {kScript1Row9, std::size(kScript1Row9)},
    {kScript1Row10, std::size(kScript1Row10)},
    {kScript1Row11, std::size(kScript1Row11)},
    {kScript1Row12, std::size(kScript1Row12)},
}};

const std::array<std::array<UINT, 2>, 16> PreviewScript2 = {{
    {1035, 1077},
    {1036, 1076},
    {1037, 1075},
    {1038, 1062},
    {1052, 1048},
    {1065, 1035},
    {1077, 1036},
    {1076, 1037},
    {1075, 1051},
    {1062, 1064},
    {1048, 1063},
    {1049, 1049},
    {1050, 1050},
}};

namespace {

std::array<COLORREF, kRainbowSize> BuildRainbow() {
    const std::array<uint8_t, 32>& up = RainbowRampUp;
    std::array<int, 32> down{};
    for (size_t k = 0; k + 1 < 32; ++k)
        down[k] = (up[31 - k] + up[30 - k]) / 2;
    down[31] = 0;
    std::array<COLORREF, kRainbowSize> table{};
    for (size_t k = 0; k < 32; ++k) {
        const int u = up[k];
        const int d = down[k];
        table[k] = Rgb(255, u, 0);
        table[32 + k] = Rgb(d, 255, 0);
        table[64 + k] = Rgb(0, 255, u);
        table[96 + k] = Rgb(0, d, 255);
        table[128 + k] = Rgb(u, 0, 255);
        table[160 + k] = Rgb(255, 0, d);
    }
    return table;
}

std::array<COLORREF, kHueSize> BuildHues() {
    std::array<COLORREF, kHueSize> table{};
    for (size_t i = 0; i < kHueSize; ++i)
        table[i] = RainbowTable[i % kRainbowSize];
    return table;
}

}  // namespace

const std::array<COLORREF, kRainbowSize> RainbowTable = BuildRainbow();
const std::array<COLORREF, kHueSize> HueTable = BuildHues();

std::optional<size_t> PreviewKeySlot(UINT id) {
    const auto* it = std::find(PreviewKeyPath.begin(), PreviewKeyPath.end(), id);
    if (it == PreviewKeyPath.end())
        return std::nullopt;
    return static_cast<size_t>(it - PreviewKeyPath.begin());
}
