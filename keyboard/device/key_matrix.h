#pragma once

// The keyboard's key matrix: one 3-byte KeyMatrixEntry per key position, g_matrixSize bytes
// per profile. The program reads and writes the first 126 entries; the bytes after them (the
// 0x320F/0x5000 variant's last two entries) travel unchanged from the factory matrix. An
// assignment is expressed as a change of the factory entry at the key's position: the factory
// entry names the key, the assignment record of that key says what the position now sends.
// Pure functions, any thread.

#include "keyboard/device/key_matrix_entry.h"
#include "keyboard/device/profile_records.h"

#include <cstddef>
#include <cstdint>
#include <span>

constexpr size_t KEY_MATRIX_ENTRY_SIZE = 3;
constexpr int KEY_MATRIX_ENCODED_ENTRIES = 126;
constexpr size_t KEY_MATRIX_ENCODED_BYTES = KEY_MATRIX_ENCODED_ENTRIES * KEY_MATRIX_ENTRY_SIZE;

// Entry b1 values of type 5 (ENTRY_FUNCTION).
constexpr uint8_t ENTRY_FUNCTION_PLAY_MACRO = 1;
constexpr uint8_t ENTRY_FUNCTION_STOP_MACRO = 2;
constexpr uint8_t ENTRY_FUNCTION_BUILT_IN = 5;

// Entry at a position; (0, 0, 0) for a position whose bytes lie outside the matrix.
KeyMatrixEntry MatrixEntryAt(std::span<const uint8_t> matrix, int position);
// Stores the entry at a position; nothing for a position outside the matrix.
void SetMatrixEntry(std::span<uint8_t> matrix, int position, const KeyMatrixEntry& entry);

// Position of a macro id in the macro list that the uploaded image is built from.
using MacroPositionFn = int (*)(int macroId);

// The entry that a key position sends for an assignment record, given the factory entry of
// that position: kind 0 and 3 the factory entry, 1 and 6 (0, 0, 0), 2 the mouse-button, wheel,
// modifier or keyboard-usage entry of the key (usage 0 for a key without one), 4 the macro's
// position, 5 stop macro, 7 the consumer usage of the multimedia index, 8 the built-in
// function. A multimedia index outside 0 to 17 gives (0, 0, 0); a kind above 8 the factory
// entry.
KeyMatrixEntry EncodeAssignmentEntry(const KeyAssignment& record, const KeyMatrixEntry& factory,
                                     MacroPositionFn macroPosition);

// Writes the key matrix of one layer into out: first the factory matrix (as much of it as out
// holds), then each of the first 126 positions whose factory entry names a key gets the entry
// of that key's record. Positions beyond either span are left as they are.
void EncodeKeyMatrix(std::span<const KeyAssignment, kLayerRecordCount> layer,
                     std::span<const uint8_t> factory, MacroPositionFn macroPosition,
                     std::span<uint8_t> out);

// Fills one layer of records from a key matrix read from the keyboard: blanks the layer, then
// for each of the first 126 positions that differs from the factory matrix and whose factory
// entry names a key, gives that key's record the kind and value the keyboard's entry says
// (disabled for an entry no record can express). Macro positions decode as ids position + 1.
void DecodeKeyMatrix(std::span<KeyAssignment, kLayerRecordCount> layer,
                     std::span<const uint8_t> matrix, std::span<const uint8_t> factory);
