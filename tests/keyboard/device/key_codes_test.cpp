#include "keyboard/device/key_codes.h"

#include "keyboard/device/key_names.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/program_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(KeyRows, CodeAndRowMapping) {
    struct Case {
        KeyCode code;
        int row;
    };
    const Case cases[] = {{0, 0},     {1, 1},     {127, 127}, {285, 157}, {256, 128}, {383, 255},
                          {384, 256}, {511, 383}, {512, 256}, {520, 264}, {529, 273}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeToIndex(c.code), c.row) << c.code;
    EXPECT_EQ(KeyIndexToCode(157), 285);
    EXPECT_EQ(KeyIndexToCode(127), 127);
    EXPECT_EQ(KeyIndexToCode(128), 256);
    EXPECT_EQ(KeyIndexToCode(255), 383);
    EXPECT_EQ(KeyIndexToCode(256), 0);
    EXPECT_EQ(KeyIndexToCode(-1), 0);
    for (int row = 0; row < kKeyDefCount; ++row)
        EXPECT_EQ(KeyCodeToIndex(KeyIndexToCode(row)), row);
}

TEST(KeyTables, ShapeOfTheTables) {
    // Every key of the key list has a row and a name; all but K56 (115) have their own
    // picker position, and every position 0-105 leads to a key.
    std::set<uint16_t> pickers;
    for (KeyCode code : g_keyList) {
        const KeyDef* d = KeyDefOf(code);
        ASSERT_NE(d, nullptr) << code;
        EXPECT_NE(d->langKey, nullptr) << code;
        if (code == 115)
            EXPECT_EQ(d->pickerIndex, kNoPickerIndexBase + 115);
        else
            EXPECT_LT(d->pickerIndex, 106) << code;
        pickers.insert(d->pickerIndex);
    }
    EXPECT_EQ(pickers.size(), 106u);
    for (uint16_t p = 0; p < 106; ++p)
        EXPECT_NE(PickerIndexToKeyCode(p), 0) << p;
    // The multimedia table points at rows that name the same function.
    for (int i = 0; i < kMediaCount; ++i) {
        const KeyDef* d = KeyDefOf(g_mediaKeyCodes[i]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(std::u16string(d->langKey), g_mediaLangKeys[i]);
        KeyUsage u = KeyCodeToUsage(g_mediaKeyCodes[i]);
        ASSERT_GE(u.usage, 192);
        ASSERT_LE(u.usage, 209);
        EXPECT_EQ(g_consumerUsageList[u.usage - 192], g_mediaUsages[i]) << i;
        EXPECT_EQ(UsageToKeyCode(0x0C, g_mediaUsages[i]), g_mediaKeyCodes[i]) << i;
    }
    // Keys without a picker position each have their own marker value.
    EXPECT_EQ(KeyCodeToPickerIndex(84), kNoPickerIndexBase + 84);
    EXPECT_EQ(KeyCodeToPickerIndex(350), kNoPickerIndexBase + KeyCodeToIndex(350));
    EXPECT_EQ(PickerIndexToKeyCode(kNoPickerIndexBase + 84), 84);
    EXPECT_EQ(KeyCodeToPickerIndex(2), 26);
    EXPECT_EQ(KeyCodeToPickerIndex(369), 107);
    EXPECT_EQ(KeyCodeToPickerIndex(354), 111);
    EXPECT_EQ(KeyCodeToPickerIndex(85), kEmptyPickerIndex);  // empty row
    EXPECT_EQ(PickerIndexToKeyCode(103), 54);                // first Right Shift row
    EXPECT_EQ(PickerIndexToKeyCode(106), 0);
    EXPECT_EQ(PickerIndexToKeyCode(kEmptyPickerIndex), 0);
}

TEST(KeyConversions, CodesWithoutRows) {
    for (KeyCode code : {KeyCode(0), KeyCode(384), KeyCode(400), KeyCode(511), KeyCode(512),
                         KeyCode(529), KeyCode(0xFFFF)}) {
        EXPECT_EQ(KeyDefOf(code), nullptr) << code;
        EXPECT_EQ(KeyCodeToPickerIndex(code), kEmptyPickerIndex) << code;
        EXPECT_EQ(KeyCodeToUsage(code), (KeyUsage{0, 0})) << code;
    }
}

TEST(KeyConversions, Usages) {
    struct ToUsage {
        KeyCode code;
        KeyUsage usage;
    };
    const ToUsage toUsage[] = {
        {370, {2, 242}}, {350, {1, 129}}, {288, {7, 205}}, {30, {7, 4}},    {285, {7, 228}},
        {84, {0, 0}},    {366, {0, 0}},   {353, {2, 244}}, {354, {2, 245}}, {351, {1, 130}},
        {115, {7, 135}}, {379, {7, 212}}, {85, {0, 0}},
    };
    for (const ToUsage& c : toUsage)
        EXPECT_EQ(KeyCodeToUsage(c.code), c.usage) << c.code;

    struct FromUsage {
        uint16_t page;
        uint16_t usage;
        KeyCode code;
    };
    const FromUsage fromUsage[] = {
        {7, 0xE5, 54},     {7, 4, 30},      {7, 0xE4, 285},    {7, 72, 69},  // Pause before Break
        {0x0C, 0xE2, 288}, {0x0C, 0xB0, 0}, {0x0C, 0xB5, 281}, {1, 0x82, 351},
        {1, 0x81, 350},    {1, 0x84, 0},    {1, 4, 0},         {2, 242, 0},
        {7, 0, 0},         {7, 0x100, 0},   {9, 1, 0},         {7, 255, 0},
    };
    for (const FromUsage& c : fromUsage)
        EXPECT_EQ(UsageToKeyCode(c.page, c.usage), c.code) << c.page << ":" << c.usage;
}

TEST(KeyConversions, VirtualKeysAndHookEvents) {
    struct Vk {
        unsigned vk;
        KeyCode code;
    };
    const Vk vks[] = {{13, 28},  {161, 54}, {1, 0},   {2, 0},   {4, 0},    {16, 42}, {17, 29},
                      {18, 56},  {44, 311}, {136, 0}, {159, 0}, {255, 0},  {65, 30}, {163, 285},
                      {36, 327}, {103, 71}, {0, 0},   {300, 0}, {111, 309}};
    for (const Vk& c : vks)
        EXPECT_EQ(VirtualKeyToKeyCode(c.vk), c.code) << c.vk;

    struct Hook {
        unsigned vk;
        uint32_t scan;  // scan code with the extended bit as 0x100
        KeyCode code;
    };
    const Hook hooks[] = {
        {13, 0x11C, 284},  // Num Enter
        {13, 0x1C, 28},    // Enter
        {16, 0x36, 54},    // Right Shift always by its scan code
        {161, 0x36, 54},  {16, 0x2A, 42},
        {17, 0x11D, 285},  // Right Ctrl: vk 17 gives 29, whose row is the scan code's low byte
        {255, 0x70, 112},  // vk 255: the scan code
        {65, 0, 30},       // no scan code: the virtual key
        {36, 0x47, 71},    // keypad 7 with Num Lock off (second virtual key of row 71)
        {36, 0x147, 327},  // Home
        {103, 0x47, 71},  {65, 0x30, 30},  // scan code of another key: the virtual key wins
        {45, 0x1FF, 338},                  // a scan code beyond the table has no row
    };
    for (const Hook& h : hooks)
        EXPECT_EQ(KeyCodeFromHookKey(h.vk, h.scan << 16), h.code) << h.vk << "/" << h.scan;
    // Bits outside 16 to 24 are ignored.
    EXPECT_EQ(KeyCodeFromHookKey(13, (0x11Cu << 16) | 0xC0000001u), 284);
}

TEST(KeyConversions, ModifiersAndUpOnlyKeys) {
    const std::pair<unsigned, KeyCode> bits[] = {{0x01, 29},  {0x02, 42}, {0x04, 56},  {0x08, 347},
                                                 {0x10, 285}, {0x20, 54}, {0x40, 312}, {0x80, 348},
                                                 {0x30, 285}, {0xFF, 29}, {0, 0},      {0x100, 0}};
    for (auto [b, code] : bits)
        EXPECT_EQ(KeyCodeFromModifierBit(b), code) << b;
    for (KeyCode c : {84, 113, 114, 311})
        EXPECT_TRUE(IsUpOnlyKey(c)) << c;
    for (KeyCode c : {0, 83, 115, 310, 312})
        EXPECT_FALSE(IsUpOnlyKey(c)) << c;
}

// Key names read the language file of the program folder.
class KeyNames : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(std::getenv("HOME")) + "/Programa Teclado ç/";
        std::filesystem::create_directories(folder_);
        InitProgramPaths(Utf8ToUtf16(folder_ + "klavion"));
    }
    void WriteLanguage(const std::string& text) { std::ofstream(folder_ + "Lang0416.ini") << text; }
    std::u16string Name(KeyCode code, size_t size = 260) {
        std::vector<char16_t> buffer(size + 1, u'?');
        GetKeyDisplayName(code, buffer.data(), size);
        EXPECT_EQ(buffer[size], u'?') << "wrote past the buffer";
        return buffer.data();
    }
    std::string folder_;
};

TEST_F(KeyNames, DisplayNames) {
    WriteLanguage(
        "[TEXT]\n"
        "IDS_KEYBOARD_ESC=Esc\n"
        "IDS_KEYBOARD_S_ENTER=Num Enter\n"
        "IDS_KEYBOARD_UP=Seta para cima\n"
        "IDS_KEYBOARD_A=\n"
        "UNKNOWN_KEY=Tecla desconhecida (%d)\n");
    EXPECT_EQ(Name(1), u"Esc");
    EXPECT_EQ(Name(284), u"Num Enter");
    EXPECT_EQ(Name(328), u"Seta para cima");
    EXPECT_EQ(Name(328, 4), u"Set");  // cut to the buffer
    EXPECT_EQ(Name(328, 1), u"");
    EXPECT_EQ(Name(30), u"Tecla desconhecida (30)");    // empty text
    EXPECT_EQ(Name(100), u"Tecla desconhecida (100)");  // row without language key
    EXPECT_EQ(Name(85), u"Tecla desconhecida (85)");    // empty row
    EXPECT_EQ(Name(520), u"Tecla desconhecida (520)");  // extra key
    EXPECT_EQ(Name(400), u"Tecla desconhecida (400)");  // row beyond the table
    EXPECT_EQ(Name(2), u"#Error");                      // key missing from the file
    EXPECT_EQ(GetKeyNameByPickerIndex(37), u"Esc");
    EXPECT_EQ(GetKeyNameByPickerIndex(0), u"");  // A's text is empty
    EXPECT_EQ(GetKeyNameByPickerIndex(106), u"");
    EXPECT_EQ(GetKeyNameByPickerIndex(kNoPickerIndexBase + 100), u"");  // no language key
    char16_t untouched[2] = {u'x', u'y'};
    GetKeyDisplayName(1, untouched, 0);
    EXPECT_EQ(untouched[0], u'x');
}

TEST_F(KeyNames, HostileUnknownKeyTextIsPrintedLiterally) {
    WriteLanguage("[TEXT]\nUNKNOWN_KEY=%s%n%d %x %s\n");
    EXPECT_EQ(Name(520), u"%s%n520 %x %s");
}

TEST_F(KeyNames, NoLanguageFile) {
    EXPECT_EQ(Name(1), u"#Error");
    EXPECT_EQ(Name(520), u"#Error");
    EXPECT_EQ(GetKeyNameByPickerIndex(37), u"#Error");
}

}  // namespace
