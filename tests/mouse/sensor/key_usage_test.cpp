#include "mouse/device/key_usage.h"

#include <gtest/gtest.h>

#include <set>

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

TEST(KeyUsageTable, HoldsTheSharedScanCodeKeysAndModifiers) {
    const struct {
        int code, usage;
    } pairs[] = {
        {30, 4},   {44, 29},  {11, 39},  {28, 40},  {43, 49},   {58, 57},  {87, 68},   {88, 69},
        {72, 82},  {225, 83}, {226, 84}, {229, 88}, {76, 93},   {228, 97}, {224, 99},  {93, 101},
        {29, 224}, {42, 225}, {56, 226}, {91, 227}, {238, 228}, {54, 229}, {239, 230}, {92, 231},
    };
    for (const auto& p : pairs) {
        int usage = 0;
        EXPECT_TRUE(scanCodeToUsage(p.code, &usage));
        EXPECT_EQ(usage, p.usage) << "code " << p.code;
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
