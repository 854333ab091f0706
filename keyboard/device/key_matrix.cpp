#include "keyboard/device/key_matrix.h"

#include "keyboard/device/key_codes.h"

#include <algorithm>

namespace {

constexpr KeyMatrixEntry kEmptyEntry{ENTRY_NONE, 0, 0};

// Key codes that the keyboard sends as a modifier bit or as a mouse entry, with that entry.
struct SpecialKeyEntry {
    KeyCode code;
    KeyMatrixEntry entry;
};
constexpr SpecialKeyEntry kSpecialKeyEntries[] = {
    {29, {ENTRY_KEYBOARD, 1, 0x01}},  {42, {ENTRY_KEYBOARD, 1, 0x02}},
    {56, {ENTRY_KEYBOARD, 1, 0x04}},  {347, {ENTRY_KEYBOARD, 1, 0x08}},
    {285, {ENTRY_KEYBOARD, 1, 0x10}}, {54, {ENTRY_KEYBOARD, 1, 0x20}},
    {312, {ENTRY_KEYBOARD, 1, 0x40}}, {348, {ENTRY_KEYBOARD, 1, 0x80}},
    {369, {ENTRY_MOUSE, 1, 1}},       {370, {ENTRY_MOUSE, 1, 2}},
    {371, {ENTRY_MOUSE, 1, 4}},       {353, {ENTRY_MOUSE, 5, 1}},
    {354, {ENTRY_MOUSE, 5, 0xFF}},
};

KeyMatrixEntry KeyEntry(KeyCode code) {
    for (const SpecialKeyEntry& special : kSpecialKeyEntries) {
        if (special.code == code)
            return special.entry;
    }
    const KeyUsage usage = KeyCodeToUsage(code);
    const uint8_t keyboardUsage = usage.page == 7 ? static_cast<uint8_t>(usage.usage) : 0;
    return KeyMatrixEntry{ENTRY_KEYBOARD, 2, keyboardUsage};
}

// Index of a consumer usage in g_mediaUsages; -1 when it is not there.
int MediaIndexOfUsage(uint16_t usage) {
    for (int i = 0; i < kMediaCount; ++i) {
        if (g_mediaUsages[i] == usage)
            return i;
    }
    return -1;
}

// The record a keyboard entry gives, for a key whose record starts disabled.
void DecodeEntryInto(const KeyMatrixEntry& entry, KeyAssignment* record) {
    record->kind = ASSIGN_DISABLED;
    switch (entry.type) {
        case ENTRY_FUNCTION:
            if (entry.b1 == ENTRY_FUNCTION_PLAY_MACRO) {
                record->kind = ASSIGN_MACRO;
                record->value = uint32_t{entry.b2} + 1;
            } else if (entry.b1 == ENTRY_FUNCTION_STOP_MACRO) {
                record->kind = ASSIGN_STOP_MACRO;
            } else if (entry.b1 == ENTRY_FUNCTION_BUILT_IN) {
                record->kind = ASSIGN_FUNCTION;
                record->value = entry.b2;
            }
            return;
        case ENTRY_CONSUMER: {
            const int index = MediaIndexOfUsage(static_cast<uint16_t>(entry.b1 | (entry.b2 << 8)));
            if (index >= 0) {
                record->kind = ASSIGN_MEDIA;
                record->value = static_cast<uint32_t>(index);
            }
            return;
        }
        case ENTRY_MOUSE:
            record->kind = ASSIGN_KEY;
            record->value = KeyCodeFromDeviceEntry(entry);
            return;
        case ENTRY_KEYBOARD:
            if (entry.b1 == 2) {
                if (const KeyCode key = UsageToKeyCode(7, entry.b2); key != 0) {
                    record->kind = ASSIGN_KEY;
                    record->value = key;
                }
            } else if (entry.b1 == 1) {
                record->kind = ASSIGN_KEY;
                record->value = KeyCodeFromModifierBit(entry.b2);
            }
            return;
        default:
            return;
    }
}

}  // namespace

KeyMatrixEntry MatrixEntryAt(std::span<const uint8_t> matrix, int position) {
    const size_t at = static_cast<size_t>(position) * KEY_MATRIX_ENTRY_SIZE;
    if (position < 0 || at + KEY_MATRIX_ENTRY_SIZE > matrix.size())
        return kEmptyEntry;
    return KeyMatrixEntry{matrix[at], matrix[at + 1], matrix[at + 2]};
}

void SetMatrixEntry(std::span<uint8_t> matrix, int position, const KeyMatrixEntry& entry) {
    const size_t at = static_cast<size_t>(position) * KEY_MATRIX_ENTRY_SIZE;
    if (position < 0 || at + KEY_MATRIX_ENTRY_SIZE > matrix.size())
        return;
    matrix[at] = entry.type;
    matrix[at + 1] = entry.b1;
    matrix[at + 2] = entry.b2;
}

KeyMatrixEntry EncodeAssignmentEntry(const KeyAssignment& record, const KeyMatrixEntry& factory,
                                     MacroPositionFn macroPosition) {
    switch (record.kind) {
        case ASSIGN_DEFAULT:
        case ASSIGN_PROGRAM:
            return factory;
        case ASSIGN_DISABLED:
        case ASSIGN_TEXT:
            return kEmptyEntry;
        case ASSIGN_KEY:
            return KeyEntry(static_cast<KeyCode>(record.value));
        case ASSIGN_MACRO: {
            const int position = macroPosition ? macroPosition(static_cast<int>(record.value)) : 0;
            return KeyMatrixEntry{ENTRY_FUNCTION, ENTRY_FUNCTION_PLAY_MACRO,
                                  static_cast<uint8_t>(position)};
        }
        case ASSIGN_STOP_MACRO:
            return KeyMatrixEntry{ENTRY_FUNCTION, ENTRY_FUNCTION_STOP_MACRO, 0};
        case ASSIGN_MEDIA: {
            // The index comes from a file: one outside the table sends nothing.
            if (record.value >= static_cast<uint32_t>(kMediaCount))
                return kEmptyEntry;
            const uint16_t usage = g_mediaUsages[record.value];
            return KeyMatrixEntry{ENTRY_CONSUMER, static_cast<uint8_t>(usage),
                                  static_cast<uint8_t>(usage >> 8)};
        }
        case ASSIGN_FUNCTION:
            return KeyMatrixEntry{ENTRY_FUNCTION, ENTRY_FUNCTION_BUILT_IN,
                                  static_cast<uint8_t>(record.value)};
        default:
            return factory;  // a kind no editor writes: the key keeps its own function
    }
}

void EncodeKeyMatrix(std::span<const KeyAssignment, kLayerRecordCount> layer,
                     std::span<const uint8_t> factory, MacroPositionFn macroPosition,
                     std::span<uint8_t> out) {
    const size_t copied = std::min(factory.size(), out.size());
    std::copy_n(factory.begin(), copied, out.begin());
    for (int position = 0; position < KEY_MATRIX_ENCODED_ENTRIES; ++position) {
        const KeyMatrixEntry factoryEntry = MatrixEntryAt(factory, position);
        const KeyCode key = KeyCodeFromDeviceEntry(factoryEntry);
        if (key == 0)
            continue;
        const KeyAssignment& record = layer[static_cast<size_t>(KeyCodeToIndex(key))];
        SetMatrixEntry(out, position, EncodeAssignmentEntry(record, factoryEntry, macroPosition));
    }
}

void DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount> layer,
                     std::span<const uint8_t> matrix, std::span<const uint8_t> factory) {
    BlankLayer(layer);
    const size_t bytes = std::min({matrix.size(), factory.size(), KEY_MATRIX_ENCODED_BYTES});
    const int positions = static_cast<int>(bytes / KEY_MATRIX_ENTRY_SIZE);
    for (int position = 0; position < positions; ++position) {
        const KeyMatrixEntry factoryEntry = MatrixEntryAt(factory, position);
        const KeyMatrixEntry entry = MatrixEntryAt(matrix, position);
        if (entry == factoryEntry)
            continue;
        const KeyCode key = KeyCodeFromDeviceEntry(factoryEntry);
        if (key == 0)
            continue;
        DecodeEntryInto(entry, &layer[static_cast<size_t>(KeyCodeToIndex(key))]);
    }
}
