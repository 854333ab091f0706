// The device macro image: byte-exact encodings, sizes and limits, the image choice of an
// upload, decoding (also of malformed images) and the round trip.

#include "keyboard/device/macro_image.h"

#include "keyboard/device/key_codes.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kDown = 0;
constexpr uint16_t kUp = 1;
constexpr KeyCode kKeyA = 30;

Bytes Hex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

MacroRecord MakeMacro(const std::u16string& name, uint8_t loops,
                      std::initializer_list<MacroKeyEvent> events) {
    MacroRecord m;
    std::memset(&m, 0, sizeof m);
    name.copy(m.name, std::min<size_t>(name.size(), kMacroNameUnits - 1));
    m.loopCount = loops;
    m.id = 1;
    for (const MacroKeyEvent& e : events) {
        m.events[m.eventCount++] = e;
    }
    return m;
}

Bytes Encode(const std::vector<MacroRecord>& macros, bool withNames) {
    Bytes out(MacroImageSize(macros, withNames), 0xEE);
    EXPECT_TRUE(EncodeMacroImage(macros, withNames, out));
    return out;
}

Bytes EventBytes(const MacroKeyEvent& e) {
    const auto b = EncodeMacroEvent(e);
    return Bytes(b.begin(), b.end());
}

std::u16string NameOf(const MacroRecord& m) {
    return std::u16string(m.name);
}

// Decodes into 100 records on the heap, with an exactly sized copy of the image so that a read
// past it is seen by AddressSanitizer.
struct Decoded {
    int count = 0;
    std::vector<MacroRecord> records;
};

Decoded DecodeCopy(const Bytes& image, size_t room = 100) {
    Decoded d;
    d.records.resize(room);
    auto exact = std::make_unique<uint8_t[]>(image.size());
    std::copy(image.begin(), image.end(), exact.get());
    d.count =
        DecodeMacroImage(d.records, std::span<const uint8_t>(exact.get(), image.size()), u"Macro ");
    return d;
}

void PutU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(MacroImage, NoMacrosIsTheSixteenByteHeader) {
    EXPECT_EQ(Encode({}, false), Hex("AA55 1000 0000 0000 0000000000000000"));
    EXPECT_EQ(Encode({}, true), Hex("AA55 1000 0000 0100 0000000000000000"));
    EXPECT_EQ(DecodeCopy(Encode({}, true)).count, 0);
}

TEST(MacroImage, OneMacroWithAndWithoutItsName) {
    const std::vector<MacroRecord> macros = {
        MakeMacro(u"ab", 1, {{0, kKeyA, kDown}, {120, kKeyA, kUp}})};
    EXPECT_EQ(MacroImageSize(macros, false), 30u);
    EXPECT_EQ(MacroImageSize(macros, true), 34u);
    EXPECT_EQ(Encode(macros, false),
              Hex("AA55 1E00 0100 0000 0000000000000000 1200 02000100 00A00204 0C200204"));
    EXPECT_EQ(Encode(macros, true), Hex("AA55 2200 0100 0100 0000000000000000 1200 02000102 "
                                        "00A00204 0C200204 61006200"));
}

TEST(MacroImage, EventEncodingTable) {
    struct Case {
        const char* what;
        MacroKeyEvent event;
        const char* bytes;
    };
    const Case cases[] = {
        {"left button press", {0, 369, kDown}, "0090 0101"},
        {"left button release", {0, 369, kUp}, "0010 0101"},
        {"right button", {0, 370, kDown}, "0090 0102"},
        {"middle button", {0, 371, kDown}, "0090 0104"},
        {"wheel up", {0, 353, kDown}, "0090 0501"},
        {"wheel down", {0, 354, kDown}, "0090 05FF"},
        {"left shift by its bit", {0, 42, kDown}, "00A0 0102"},
        {"right ctrl by its bit", {0, 285, kDown}, "00A0 0110"},
        {"right win by its bit", {0, 348, kUp}, "0020 0180"},
        {"power on the desktop page", {0, 350, kDown}, "00C0 8100"},
        {"15 ms is one unit", {15, kKeyA, kUp}, "0120 0204"},
        {"40000 ms", {40000, kKeyA, kUp}, "A02F 0204"},
        {"no key", {0, 0, kDown}, "0080 0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventBytes(c.event), Hex(c.bytes)) << c.what;
    }
}

TEST(MacroImage, EventsDecodeBackToTheirKeys) {
    std::vector<KeyCode> codes(g_keyList, g_keyList + kKeyListCount);
    codes.insert(codes.end(), {369, 370, 371, 353, 354, 350, 351, 355});
    for (KeyCode code : codes) {
        for (uint16_t action : {kDown, kUp}) {
            const MacroKeyEvent event{1230, code, action};
            const auto bytes = EncodeMacroEvent(event);
            const MacroKeyEvent back = DecodeMacroEvent(bytes);
            EXPECT_EQ(back.keyCode, code);
            EXPECT_EQ(back.action, action) << code;
            EXPECT_EQ(back.delay, 1230u);
        }
    }
    // The delay's remainder below 10 ms is dropped.
    const auto bytes = EncodeMacroEvent({15, kKeyA, kDown});
    EXPECT_EQ(DecodeMacroEvent(bytes).delay, 10u);
}

TEST(MacroImage, RoundTripKeepsNamesLoopsAndEvents) {
    std::vector<MacroRecord> macros;
    for (int i = 0; i < 5; ++i) {
        std::u16string name = u"macro " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        name += u"\u00e9\u4e2d";  // not only ASCII
        macros.push_back(MakeMacro(name, static_cast<uint8_t>(i + 1), {}));
        MacroRecord& m = macros.back();
        for (int e = 0; e < 40 * i; ++e) {
            m.events[m.eventCount++] = {static_cast<uint32_t>(e * 10), g_keyList[e % kKeyListCount],
                                        static_cast<uint16_t>(e % 2)};
        }
    }
    for (bool withNames : {true, false}) {
        const Decoded d = DecodeCopy(Encode(macros, withNames));
        ASSERT_EQ(d.count, 5);
        for (int i = 0; i < 5; ++i) {
            const MacroRecord& m = d.records[i];
            EXPECT_EQ(m.id, i + 1);
            EXPECT_EQ(m.changed, 0);
            EXPECT_EQ(m.loopCount, macros[i].loopCount);
            EXPECT_EQ(NameOf(m), withNames ? NameOf(macros[i])
                                           : u"Macro " + Utf8ToUtf16(std::to_string(i + 1)));
            ASSERT_EQ(m.eventCount, macros[i].eventCount);
            for (int e = 0; e < m.eventCount; ++e) {
                EXPECT_EQ(m.events[e].delay, macros[i].events[e].delay);
                EXPECT_EQ(m.events[e].keyCode, macros[i].events[e].keyCode);
                EXPECT_EQ(m.events[e].action, macros[i].events[e].action);
            }
        }
    }
}

TEST(MacroImage, LimitsOfMacrosEventsAndNames) {
    // A name of 249 characters goes whole; the field holds no more.
    const MacroRecord longName = MakeMacro(std::u16string(249, u'x'), 1, {});
    EXPECT_EQ(MacroImageNameLength(longName), 249u);
    Bytes image = Encode({longName}, true);
    EXPECT_EQ(image[18 + 3], 249);
    EXPECT_EQ(NameOf(DecodeCopy(image).records[0]).size(), 249u);

    // Encoding takes at most 100 macros and 4000 events of each.
    std::vector<MacroRecord> many(101, MakeMacro(u"m", 1, {{0, kKeyA, kDown}}));
    EXPECT_EQ(MacroImageSize(many, false), 16u + 2 * 100 + 100 * 8);
    MacroRecord full = MakeMacro(u"f", 1, {});
    full.eventCount = 4001;  // beyond the record's room: only 4000 are there
    EXPECT_EQ(MacroImageSize(std::vector<MacroRecord>{full}, false), 16u + 2 + 4 + 4 * 4000);

    // Decoding ignores macros beyond 100 and events beyond 4000.
    Bytes big(16 + 2 * 101 + 4 * 101, 0);
    PutU16(big, 0, MACRO_IMAGE_MAGIC);
    PutU16(big, 2, static_cast<uint16_t>(big.size()));
    PutU16(big, 4, 101);
    for (int i = 0; i < 101; ++i) {
        PutU16(big, 16 + 2 * i, static_cast<uint16_t>(16 + 2 * 101 + 4 * i));
        big[16 + 2 * 101 + 4 * i + 2] = 1;
    }
    EXPECT_EQ(DecodeCopy(big, 101).count, 100);

    Bytes longMacro(16 + 2 + 4 + 4 * 4001, 0);
    PutU16(longMacro, 0, MACRO_IMAGE_MAGIC);
    PutU16(longMacro, 2, static_cast<uint16_t>(longMacro.size()));
    PutU16(longMacro, 4, 1);
    PutU16(longMacro, 16, 18);
    PutU16(longMacro, 18, 4001);
    const Decoded d = DecodeCopy(longMacro);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.records[0].eventCount, 4000);
}

TEST(MacroImage, NamelessMacroTakesTheLanguagePrefixAndItsNumber) {
    InitProgramPaths(Utf8ToUtf16(std::string(KLAVION_ASSETS_DIR) + "/klavion"));
    std::vector<MacroRecord> macros(5, MakeMacro(u"named", 3, {{0, kKeyA, kDown}}));
    Bytes image = Encode(macros, false);
    std::vector<MacroRecord> records(5);
    ASSERT_EQ(DecodeDeviceMacros(records, image), 5);
    EXPECT_EQ(NameOf(records[4]), LoadLangText(u"MACRO_NEW_PREFIX", GetLanguageIndex()) + u"5");
    EXPECT_EQ(NameOf(records[4]), u"Macro 5");
}

TEST(MacroImage, MalformedImagesDecodeSafely) {
    const std::vector<MacroRecord> macros = {
        MakeMacro(u"one", 1, {{0, kKeyA, kDown}, {10, kKeyA, kUp}}),
        MakeMacro(u"two", 2, {{0, 369, kDown}}),
        MakeMacro(u"three", 3, {{0, 42, kDown}, {0, 42, kUp}}),
    };
    const Bytes sound = Encode(macros, true);
    // The records lie at 22, 22 + 4 + 8 + 6 = 40, 40 + 4 + 4 + 6 = 54; the image ends at 54 + 22.
    ASSERT_EQ(sound.size(), 76u);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        int macros;  // decoded
    };
    const Case cases[] = {
        {"sound", [](Bytes&) {}, 3},
        {"shorter than the header", [](Bytes& b) { b.resize(15); }, 0},
        {"total size below 16", [](Bytes& b) { PutU16(b, 2, 15); }, 0},
        {"total size 0", [](Bytes& b) { PutU16(b, 2, 0); }, 0},
        {"offset table cut by the total", [](Bytes& b) { PutU16(b, 2, 19); }, 0},
        {"total ending after the first record", [](Bytes& b) { PutU16(b, 2, 40); }, 1},
        {"offset table cut by the bytes read", [](Bytes& b) { b.resize(19); }, 0},
        {"count 65535", [](Bytes& b) { PutU16(b, 4, 0xFFFF); }, 3},
        {"offset past the end", [](Bytes& b) { PutU16(b, 18, 0xFFF0); }, 1},
        {"record head crossing the end", [](Bytes& b) { PutU16(b, 20, 74); }, 2},
        {"events crossing the end", [](Bytes& b) { PutU16(b, 54, 100); }, 2},
        {"event count 65535", [](Bytes& b) { PutU16(b, 22, 0xFFFF); }, 0},
        {"name crossing the end", [](Bytes& b) { b[54 + 3] = 255; }, 2},
        {"total beyond the bytes read", [](Bytes& b) { b.resize(60); }, 2},
        {"total shorter than the bytes read", [](Bytes& b) { PutU16(b, 2, 60); }, 2},
    };
    for (const Case& c : cases) {
        Bytes image = sound;
        c.change(image);
        const Decoded d = DecodeCopy(image);
        EXPECT_EQ(d.count, c.macros) << c.what;
        for (int i = 0; i < d.count; ++i) {
            // The macros before the first bad record are whole.
            EXPECT_EQ(NameOf(d.records[i]), NameOf(macros[i])) << c.what;
            EXPECT_EQ(d.records[i].eventCount, macros[i].eventCount) << c.what;
        }
    }
    // Room for fewer records than the image holds.
    EXPECT_EQ(DecodeCopy(sound, 2).count, 2);
    EXPECT_EQ(DecodeMacroImage({}, {}, u"M"), 0);
}

TEST(MacroImage, EncodingRefusesABufferThatCannotHoldTheImage) {
    const std::vector<MacroRecord> macros = {MakeMacro(u"ab", 1, {{0, kKeyA, kDown}})};
    Bytes small(MacroImageSize(macros, true) - 1, 0xEE);
    EXPECT_FALSE(EncodeMacroImage(macros, true, small));
    EXPECT_EQ(small, Bytes(small.size(), 0xEE));
    // A larger buffer: its size is the image's total, the rest zero.
    Bytes larger(40, 0xEE);
    ASSERT_TRUE(EncodeMacroImage(macros, true, larger));
    EXPECT_EQ(larger[2], 40);
    EXPECT_EQ(Bytes(larger.begin() + 30, larger.end()), Bytes(10, 0));
    Bytes huge(0x10000, 0);
    EXPECT_FALSE(EncodeMacroImage(macros, true, huge));
}

TEST(MacroImage, UploadChoosesTheImageByTheMacroSpace) {
    struct Case {
        size_t withNames, withoutNames;
        int space;
        MacroImageChoice choice;
    };
    const Case cases[] = {
        {100, 80, 100, MacroImageChoice::WithNames},
        {101, 80, 100, MacroImageChoice::WithoutNames},
        {120, 100, 100, MacroImageChoice::WithoutNames},
        {120, 101, 100, MacroImageChoice::TooLarge},
        {16, 16, 0, MacroImageChoice::TooLarge},
        {16, 16, -1, MacroImageChoice::TooLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMacroImage(c.withNames, c.withoutNames, c.space), c.choice)
            << c.withNames << " " << c.withoutNames << " " << c.space;
    }
}

TEST(MacroImage, AppliedProfileIsMeasuredAndEncodedUnderItsLock) {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csApplied);
        g_appliedProfile.macros = {MakeMacro(u"ab", 1, {{0, kKeyA, kDown}, {120, kKeyA, kUp}})};
    }
    size_t withNames = 0, withoutNames = 0;
    GetAppliedMacroImageSize(&withNames, &withoutNames);
    EXPECT_EQ(withNames, 34u);
    EXPECT_EQ(withoutNames, 30u);
    Bytes image(withoutNames, 0);
    ASSERT_TRUE(EncodeDeviceMacros(image.data(), image.size(), false));
    EXPECT_EQ(image, Hex("AA55 1E00 0100 0000 0000000000000000 1200 02000100 00A00204 0C200204"));
    EXPECT_FALSE(EncodeDeviceMacros(nullptr, 30, false));
    FreeAppliedMacros();
}

}  // namespace
