#include "keyboard/platform/system/format.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ScanCase {
    const char16_t* text;
    int count;
    int stored;
    std::vector<int> values;  // with -7 marking an untouched component
};

TEST(ScanIntList, FollowsScanfRules) {
    const ScanCase cases[] = {
        {u"10,20,30,40", 4, 4, {10, 20, 30, 40}},
        {u"255,0,0,1", 4, 4, {255, 0, 0, 1}},
        {u" 1, 2,\t3,4", 4, 4, {1, 2, 3, 4}},     // blanks before numbers are skipped
        {u"1 ,2,3,4", 4, 1, {1, -7, -7, -7}},     // but not before a comma
        {u"1,1,1,1,x", 4, 4, {1, 1, 1, 1}},       // the skin default; the rest is ignored
        {u"10,20,x,40", 4, 2, {10, 20, -7, -7}},  // stops at the first mismatch
        {u"-5,+6,-0", 3, 3, {-5, 6, 0}},
        {u"7;8", 2, 1, {7, -7}},
        {u"", 4, 0, {-7, -7, -7, -7}},
        {u"abc", 1, 0, {-7}},
        {u"-,5", 2, 0, {-7, -7}},
        {u"1,2", 4, 2, {1, 2, -7, -7}},
        {u"12abc,3", 2, 1, {12, -7}},
        {u"99999999999,-99999999999", 2, 2, {INT_MAX, INT_MIN}},
        {u"2147483647,-2147483648", 2, 2, {INT_MAX, INT_MIN}},
        {u"\uFF11,2", 2, 0, {-7, -7}},  // only ASCII digits count
    };
    for (const ScanCase& c : cases) {
        std::vector<int> values(c.count, -7);
        EXPECT_EQ(ScanIntList(c.text, values.data(), c.count), c.stored)
            << std::string(Utf16ToUtf8(c.text));
        EXPECT_EQ(values, c.values) << std::string(Utf16ToUtf8(c.text));
    }
}

struct IntFormatCase {
    const char16_t* format;
    int value;
    const char16_t* expected;
};

TEST(FormatText, SubstitutesOnlyTheFirstIntegerConversion) {
    const IntFormatCase cases[] = {
        {u"Tecla desconhecida (%d)", 513, u"Tecla desconhecida (513)"},
        {u"%s%n", 5, u"%s%n"},         // hostile text printed literally
        {u"%n%d%d%s", 3, u"%n3%d%s"},  // only the first %d, nothing else
        {u"100%% (%d)", 7, u"100% (7)"},
        {u"0x%04X", 284, u"0x011C"},
        {u"%x|%#x", 255, u"ff|%#x"},
        {u"%5d|", 42, u"   42|"},
        {u"%-5d|", 42, u"42   |"},
        {u"%05d", -42, u"-0042"},
        {u"%u", -1, u"4294967295"},
        {u"%i", INT_MIN, u"-2147483648"},
        {u"%*d", 3, u"%*d"},          // no argument-supplied width
        {u"%99999d", 1, u"%99999d"},  // widths of more than 3 digits are not honoured
        {u"end %", 1, u"end %"},
        {u"%", 1, u"%"},
        {u"", 1, u""},
        {u"sem número", 1, u"sem número"},
    };
    for (const IntFormatCase& c : cases)
        EXPECT_EQ(FormatText(c.format, c.value), c.expected) << Utf16ToUtf8(c.format);
}

TEST(FormatText, SubstitutesOnlyTheFirstStringConversion) {
    EXPECT_EQ(FormatText(u"Arquivo %s inválido", u"/tmp/a%d.kvx"),
              u"Arquivo /tmp/a%d.kvx inválido");
    EXPECT_EQ(FormatText(u"%d %s %s %n", u"x"), u"%d x %s %n");
    EXPECT_EQ(FormatText(u"%ls|%S", u"ab"), u"ab|%S");
    EXPECT_EQ(FormatText(u"no conversion", u"x"), u"no conversion");
    EXPECT_EQ(FormatText(u"[%6s]", u"ab"), u"[    ab]");
}

TEST(Utf, RoundTripsAndReplacesMalformedInput) {
    const std::u16string text = u"Ação \U0001F600 ok";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"ç"), "\xC3\xA7");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");        // cut sequence
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"
                          "A"),
              u"\uFFFDA");  // resynchronises on the next byte
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
