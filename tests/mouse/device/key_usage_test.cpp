#include "mouse/device/key_usage.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

TEST(KeyUsageTable, EveryPairRoundTripsAndNoCodeOrUsageRepeats) {
    std::set<int> codes, usages;
    for (const KeyUsagePair& pair : KeyUsageTable) {
        SCOPED_TRACE(testing::Message() << "code " << int(pair.code));
        codes.insert(pair.code);
        usages.insert(pair.usage);
        int usage = -1;
        ASSERT_TRUE(scanCodeToUsage(pair.code, &usage));
        EXPECT_EQ(usage, pair.usage);
        int code = -1;
        ASSERT_TRUE(usageToScanCode(usage, &code));
        EXPECT_EQ(code, pair.code);
        EXPECT_FALSE(keyDisplayName(pair.code, 0).isEmpty()) << "every table key has a name";
    }
    EXPECT_EQ(codes.size(), 104u);
    EXPECT_EQ(usages.size(), 104u);
}

// The 104 pairs (key code, HID usage) as the key list gives them, written out apart from the
// table in the code, so that a wrong pair there is caught.
std::vector<std::pair<int, int>> expectedPairs() {
    // clang-format off
    std::vector<std::pair<int, int>> pairs = {
        // letters A..Z
        {30, 4}, {48, 5}, {46, 6}, {32, 7}, {18, 8}, {33, 9}, {34, 10}, {35, 11}, {23, 12},
        {36, 13}, {37, 14}, {38, 15}, {50, 16}, {49, 17}, {24, 18}, {25, 19}, {16, 20},
        {19, 21}, {31, 22}, {20, 23}, {22, 24}, {47, 25}, {17, 26}, {45, 27}, {21, 28},
        {44, 29},
        // 0, Enter, Esc, Backspace, Tab, Space, punctuation, Caps Lock
        {11, 39}, {28, 40}, {1, 41}, {14, 42}, {15, 43}, {57, 44}, {12, 45}, {13, 46}, {26, 47},
        {27, 48}, {43, 49}, {39, 51}, {40, 52}, {41, 53}, {51, 54}, {52, 55}, {53, 56},
        {58, 57},
        // F11, F12, Print Screen .. Up
        {87, 68}, {88, 69}, {55, 70}, {70, 71}, {69, 72}, {82, 73}, {71, 74}, {73, 75},
        {83, 76}, {79, 77}, {81, 78}, {77, 79}, {75, 80}, {80, 81}, {72, 82},
        // keypad
        {225, 83}, {226, 84}, {227, 85}, {74, 86}, {78, 87}, {229, 88}, {230, 89}, {231, 90},
        {232, 91}, {233, 92}, {76, 93}, {234, 94}, {235, 95}, {236, 96}, {228, 97}, {237, 98},
        {224, 99},
        // Application, modifiers
        {93, 101}, {29, 224}, {42, 225}, {56, 226}, {91, 227}, {238, 228}, {54, 229},
        {239, 230}, {92, 231},
    };
    // clang-format on
    for (int i = 0; i < 9; ++i)
        pairs.emplace_back(2 + i, 30 + i);  // digits 1..9
    for (int i = 0; i < 10; ++i)
        pairs.emplace_back(59 + i, 58 + i);  // F1..F10
    return pairs;
}

TEST(KeyUsageTable, HoldsEveryPairOfTheKeyList) {
    const std::vector<std::pair<int, int>> pairs = expectedPairs();
    ASSERT_EQ(pairs.size(), 104u);
    for (const auto& [code, usage] : pairs) {
        int gotUsage = 0;
        EXPECT_TRUE(scanCodeToUsage(code, &gotUsage)) << "code " << code;
        EXPECT_EQ(gotUsage, usage) << "code " << code;
        int gotCode = 0;
        EXPECT_TRUE(usageToScanCode(usage, &gotCode)) << "usage " << usage;
        EXPECT_EQ(gotCode, code) << "usage " << usage;
    }
}

TEST(KeyUsageTable, UnknownCodesAndUsagesLeaveTheOutValueAlone) {
    for (int code : {0, 84, 85, 94, 223, 240, 255, 300, -1}) {
        int usage = 1234;
        EXPECT_FALSE(scanCodeToUsage(code, &usage)) << code;
        EXPECT_EQ(usage, 1234);
    }
    for (int usage : {0, 1, 3, 50, 100, 102, 232, 256, -4}) {
        int code = 77;
        EXPECT_FALSE(usageToScanCode(usage, &code)) << usage;
        EXPECT_EQ(code, 77);
    }
}

TEST(KeyDisplayName, GivesTheEnglishNames) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {1, "Esc"},
        {2, "1"},
        {11, "0"},
        {29, "LCtr"},
        {43, "\\"},
        {55, "Print Screen"},
        {69, "Pause Break"},
        {83, "Delete"},
        {84, ""},
        {85, ""},
        {86, ""},
        {88, "F12"},
        {100, "F13"},
        {110, "F23"},
        {111, ""},
        {118, "F24"},
        {224, "Num De"},
        {229, "Num Enter"},
        {233, "Num 4"},
        {234, "Num 6"},
        {237, "Num 0"},
        {238, "RCtr"},
        {239, "RAlt"},
        {240, "Left Button"},
        {242, "Middle Button"},
        {243, ""},
        {0, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyDisplayName(c.code, 0), QString::fromLatin1(c.name)) << c.code;
    }
    QString name = QStringLiteral("stale");
    keyDisplayName(name, 57, 3);
    EXPECT_EQ(name, QStringLiteral("Space"));
    keyDisplayName(name, 85, 0);
    EXPECT_TRUE(name.isEmpty());
}

}  // namespace
