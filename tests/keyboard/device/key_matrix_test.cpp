#include "keyboard/device/key_matrix.h"

#include "keyboard/device/key_codes.h"
#include "keyboard/device/profile_store.h"
#include "sim/keyboard/keyboard_firmware.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr KeyCode kKeyA = 30;  // keyboard usage 0x04
constexpr KeyCode kKeyB = 48;  // keyboard usage 0x05

KeyMatrixEntry E(int type, int b1, int b2) {
    return KeyMatrixEntry{static_cast<uint8_t>(type), static_cast<uint8_t>(b1),
                          static_cast<uint8_t>(b2)};
}

std::string Hex(const KeyMatrixEntry& e) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", e.type, e.b1, e.b2);
    return text;
}

KeyAssignment Record(uint16_t kind, uint32_t value = 0) {
    return KeyAssignment{kind, 0, value, 0, 0};
}

int NoMacros(int) {
    return 0;
}

TEST(KeyMatrixEntry, KeyOfEachEntryType) {
    struct Case {
        KeyMatrixEntry entry;
        KeyCode key;
    };
    const Case cases[] = {
        {E(1, 1, 1), 369},       {E(1, 1, 2), 370},      {E(1, 1, 4), 371},
        {E(1, 5, 1), 353},       {E(1, 5, 0xFF), 354},   {E(1, 1, 3), 0},
        {E(1, 2, 1), 0},         {E(2, 2, 0x04), kKeyA}, {E(2, 2, 0x00), 0},
        {E(2, 1, 0x02), 42},     {E(2, 1, 0x80), 348},   {E(2, 7, 0x01), 29},
        {E(3, 0xE2, 0x00), 288}, {E(3, 0x99, 0x09), 0},  {E(4, 0x81, 0x00), 350},
        {E(6, 0xA2, 1), 512},    {E(6, 0xA2, 9), 520},   {E(6, 0xA1, 1), 0},
        {E(0, 0, 0), 0},         {E(5, 1, 2), 0},        {E(7, 2, 4), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromDeviceEntry(c.entry), c.key) << Hex(c.entry);
}

TEST(KeyMatrixEncoding, EntryOfEveryKindOfAssignment) {
    const KeyMatrixEntry factory = E(2, 2, 0x05);  // the key B
    struct Case {
        const char* what;
        KeyAssignment record;
        KeyMatrixEntry entry;
    };
    const Case cases[] = {
        {"default", Record(ASSIGN_DEFAULT), factory},
        {"program path", Record(ASSIGN_PROGRAM, 40), factory},
        {"disabled", Record(ASSIGN_DISABLED), E(0, 0, 0)},
        {"text", Record(ASSIGN_TEXT, 12), E(0, 0, 0)},
        {"key A", Record(ASSIGN_KEY, kKeyA), E(2, 2, 0x04)},
        {"Power, page 1", Record(ASSIGN_KEY, 350), E(2, 2, 0x00)},
        {"no key", Record(ASSIGN_KEY, 0), E(2, 2, 0x00)},
        {"Left Ctrl", Record(ASSIGN_KEY, 29), E(2, 1, 0x01)},
        {"Left Shift", Record(ASSIGN_KEY, 42), E(2, 1, 0x02)},
        {"Left Alt", Record(ASSIGN_KEY, 56), E(2, 1, 0x04)},
        {"Left Win", Record(ASSIGN_KEY, 347), E(2, 1, 0x08)},
        {"Right Ctrl", Record(ASSIGN_KEY, 285), E(2, 1, 0x10)},
        {"Right Shift", Record(ASSIGN_KEY, 54), E(2, 1, 0x20)},
        {"Right Alt", Record(ASSIGN_KEY, 312), E(2, 1, 0x40)},
        {"Right Win", Record(ASSIGN_KEY, 348), E(2, 1, 0x80)},
        {"left button", Record(ASSIGN_KEY, 369), E(1, 1, 1)},
        {"right button", Record(ASSIGN_KEY, 370), E(1, 1, 2)},
        {"middle button", Record(ASSIGN_KEY, 371), E(1, 1, 4)},
        {"wheel up", Record(ASSIGN_KEY, 353), E(1, 5, 1)},
        {"wheel down", Record(ASSIGN_KEY, 354), E(1, 5, 0xFF)},
        {"stop macro", Record(ASSIGN_STOP_MACRO, 9), E(5, 2, 0)},
        {"Mute", Record(ASSIGN_MEDIA, 7), E(3, 0xE2, 0x00)},
        {"first media", Record(ASSIGN_MEDIA, 0), E(3, 0x83, 0x01)},
        {"last media", Record(ASSIGN_MEDIA, 17), E(3, 0x8A, 0x01)},
        {"media index 18", Record(ASSIGN_MEDIA, 18), E(0, 0, 0)},
        {"media index from a corrupt file", Record(ASSIGN_MEDIA, 0xFFFFFFFF), E(0, 0, 0)},
        {"function 3", Record(ASSIGN_FUNCTION, 3), E(5, 5, 3)},
        {"function 10", Record(ASSIGN_FUNCTION, 10), E(5, 5, 10)},
        {"kind 9", Record(9, 3), factory},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(EncodeAssignmentEntry(c.record, factory, NoMacros)), Hex(c.entry)) << c.what;
}

// The live macro list: a key assigned to a macro sends that macro's position in it.
class KeyMatrixMacroTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.macros.assign(3, MacroRecord{});
        const uint16_t ids[] = {4, 9, 7};
        for (size_t i = 0; i < 3; ++i)
            g_profile.macros[i].id = ids[i];
    }
    void TearDown() override { FreeMacros(); }
};

TEST_F(KeyMatrixMacroTest, MacroAssignmentSendsThePositionAndDecodesAsPositionPlusOne) {
    const KeyMatrixEntry factory = E(2, 2, 0x05);
    EXPECT_EQ(Hex(EncodeAssignmentEntry(Record(ASSIGN_MACRO, 7), factory, FindMacroIndexById)),
              "05 01 02");
    EXPECT_EQ(Hex(EncodeAssignmentEntry(Record(ASSIGN_MACRO, 4), factory, FindMacroIndexById)),
              "05 01 00");

    std::vector<KeyAssignment> layer(kLayerRecordCount);
    Bytes factoryMatrix(KEY_MATRIX_ENCODED_BYTES, 0);
    SetMatrixEntry(factoryMatrix, 5, factory);
    Bytes matrix = factoryMatrix;
    SetMatrixEntry(matrix, 5, E(5, 1, 2));
    DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount>(layer), matrix, factoryMatrix);
    EXPECT_EQ(layer[KeyCodeToIndex(kKeyB)].kind, ASSIGN_MACRO);
    EXPECT_EQ(layer[KeyCodeToIndex(kKeyB)].value, 3u);
}

TEST(KeyMatrixDecoding, RecordOfEachKeyboardEntry) {
    // Position 5 is the key B; each case puts the keyboard's entry there.
    Bytes factory(KEY_MATRIX_ENCODED_BYTES, 0);
    SetMatrixEntry(factory, 5, E(2, 2, 0x05));
    struct Case {
        KeyMatrixEntry entry;
        uint16_t kind;
        uint32_t value;
    };
    const Case cases[] = {
        {E(2, 2, 0x05), ASSIGN_DEFAULT, 0},  // equal to the factory entry
        {E(0, 0, 0), ASSIGN_DISABLED, 0},       {E(5, 1, 0), ASSIGN_MACRO, 1},
        {E(5, 1, 99), ASSIGN_MACRO, 100},       {E(5, 2, 7), ASSIGN_STOP_MACRO, 0},
        {E(5, 5, 3), ASSIGN_FUNCTION, 3},       {E(5, 3, 3), ASSIGN_DISABLED, 0},
        {E(3, 0xE2, 0x00), ASSIGN_MEDIA, 7},    {E(3, 0x8A, 0x01), ASSIGN_MEDIA, 17},
        {E(3, 0x99, 0x09), ASSIGN_DISABLED, 0}, {E(1, 1, 4), ASSIGN_KEY, 371},
        {E(1, 5, 0xFF), ASSIGN_KEY, 354},       {E(1, 2, 0), ASSIGN_KEY, 0},
        {E(2, 2, 0x04), ASSIGN_KEY, kKeyA},     {E(2, 2, 0x00), ASSIGN_DISABLED, 0},
        {E(2, 1, 0x02), ASSIGN_KEY, 42},        {E(2, 1, 0x40), ASSIGN_KEY, 312},
        {E(2, 3, 0x04), ASSIGN_DISABLED, 0},    {E(4, 0x81, 0x00), ASSIGN_DISABLED, 0},
        {E(6, 0xA2, 1), ASSIGN_DISABLED, 0},    {E(9, 9, 9), ASSIGN_DISABLED, 0},
    };
    std::vector<KeyAssignment> layer(kLayerRecordCount);
    for (const Case& c : cases) {
        Bytes matrix = factory;
        SetMatrixEntry(matrix, 5, c.entry);
        std::fill(layer.begin(), layer.end(), KeyAssignment{5, 5, 5, 5, 5});
        DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount>(layer), matrix, factory);
        const KeyAssignment& r = layer[KeyCodeToIndex(kKeyB)];
        EXPECT_EQ(r.kind, c.kind) << Hex(c.entry);
        EXPECT_EQ(r.value, c.value) << Hex(c.entry);
        // Every other record is blank, the extra keys carrying their identifiers.
        for (int i = 0; i < kLayerRecordCount; ++i) {
            if (i == KeyCodeToIndex(kKeyB))
                continue;
            const uint16_t id = (i >= 256 && i < 274) ? g_extraKeyIds[i - 256] : 0;
            ASSERT_EQ(layer[i].kind, 0) << i;
            ASSERT_EQ(layer[i].extraKeyId, id) << i;
            ASSERT_EQ(layer[i].value, 0u) << i;
        }
    }
}

TEST(KeyMatrixDecoding, PositionsWithoutAKeyAndBeyondTheEncodedEntriesAreSkipped) {
    Bytes factory(384, 0);  // position 0 has no key (Fn)
    SetMatrixEntry(factory, 126, E(2, 2, 0x04));
    Bytes matrix(384, 0);
    SetMatrixEntry(matrix, 0, E(2, 2, 0x05));
    SetMatrixEntry(matrix, 126, E(0, 0, 0));
    std::vector<KeyAssignment> layer(kLayerRecordCount);
    DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount>(layer), matrix, factory);
    for (const KeyAssignment& r : layer)
        ASSERT_EQ(r.kind, ASSIGN_DEFAULT);
}

TEST(KeyMatrixEncoding, DefaultLayerGivesTheFactoryMatrixOnBothVariants) {
    for (sim::KeyboardVariant variant :
         {sim::KeyboardVariant::Pid5004, sim::KeyboardVariant::Pid5000}) {
        const Bytes factory = sim::FactoryKeyMatrix(variant);
        std::vector<KeyAssignment> layer(kLayerRecordCount);
        BlankLayer(std::span<KeyAssignment, kLayerRecordCount>(layer));
        Bytes out(factory.size(), 0xEE);
        EncodeKeyMatrix(std::span<const KeyAssignment, kLayerRecordCount>(layer), factory, NoMacros,
                        out);
        EXPECT_EQ(out, factory);
    }
}

TEST(KeyMatrixEncoding, AssignmentsChangeOnlyTheirKeysAndTheTailStaysTheFactorys) {
    const Bytes factory = sim::FactoryKeyMatrix(sim::KeyboardVariant::Pid5000);
    ASSERT_EQ(factory.size(), 384u);
    std::vector<KeyAssignment> layer(kLayerRecordCount);
    BlankLayer(std::span<KeyAssignment, kLayerRecordCount>(layer));
    // Every position that names a key is disabled; extra key 1 plays function 2.
    for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p) {
        if (KeyCode key = KeyCodeFromDeviceEntry(MatrixEntryAt(factory, p)); key != 0)
            layer[KeyCodeToIndex(key)].kind = ASSIGN_DISABLED;
    }
    layer[KeyCodeToIndex(512)] = Record(ASSIGN_FUNCTION, 2);
    Bytes out(384, 0);
    EncodeKeyMatrix(std::span<const KeyAssignment, kLayerRecordCount>(layer), factory, NoMacros,
                    out);
    for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p) {
        const KeyMatrixEntry f = MatrixEntryAt(factory, p);
        const KeyCode key = KeyCodeFromDeviceEntry(f);
        std::string expected = key == 0 ? Hex(f) : key == 512 ? "05 05 02" : "00 00 00";
        EXPECT_EQ(Hex(MatrixEntryAt(out, p)), expected) << p;
    }
    EXPECT_EQ(Bytes(out.begin() + 378, out.end()), Bytes(factory.begin() + 378, factory.end()));
}

TEST(KeyMatrixEncoding, EncodeThenDecodeGivesTheSameAssignments) {
    const Bytes factory = sim::FactoryKeyMatrix(sim::KeyboardVariant::Pid5004);
    std::vector<KeyAssignment> layer(kLayerRecordCount);
    BlankLayer(std::span<KeyAssignment, kLayerRecordCount>(layer));
    std::vector<KeyAssignment> expected = layer;
    const KeyAssignment assignments[] = {
        Record(ASSIGN_DISABLED),    Record(ASSIGN_KEY, kKeyB),  Record(ASSIGN_KEY, 42),
        Record(ASSIGN_KEY, 371),    Record(ASSIGN_KEY, 354),    Record(ASSIGN_STOP_MACRO),
        Record(ASSIGN_MEDIA, 7),    Record(ASSIGN_FUNCTION, 3), Record(ASSIGN_MEDIA, 0),
        Record(ASSIGN_FUNCTION, 0), Record(ASSIGN_KEY, 348),
    };
    size_t next = 0;
    for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES && next < std::size(assignments); p += 7) {
        const KeyCode key = KeyCodeFromDeviceEntry(MatrixEntryAt(factory, p));
        if (key == 0)
            continue;
        KeyAssignment& r = layer[KeyCodeToIndex(key)];
        r.kind = assignments[next].kind;
        r.value = assignments[next].value;
        expected[KeyCodeToIndex(key)] = r;
        ++next;
    }
    ASSERT_EQ(next, std::size(assignments));
    Bytes matrix(factory.size(), 0);
    EncodeKeyMatrix(std::span<const KeyAssignment, kLayerRecordCount>(layer), factory, NoMacros,
                    matrix);
    std::vector<KeyAssignment> decoded(kLayerRecordCount);
    DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount>(decoded), matrix, factory);
    for (int i = 0; i < kLayerRecordCount; ++i) {
        EXPECT_EQ(decoded[i].kind, expected[i].kind) << i;
        EXPECT_EQ(decoded[i].value, expected[i].value) << i;
    }
}

}  // namespace
