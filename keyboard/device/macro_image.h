#pragma once

// The device macro image (DeviceMacroBlob): every macro as the keyboard's macro area keeps it,
// written with command 10 and read back with command 9. Little-endian throughout:
//   header (16 bytes): magic 0x55AA, total size, macro count n, names flag (1 or 0), 8 zeros;
//   offset table: 2n bytes, each record's offset from the start of the image;
//   records, in list order: event count e, loop count, name length (0 without names), 4e
//   event bytes, then, with names, the name in UTF-16 without terminator.
// Keys refer to a macro by its position in the image.

#include "keyboard/device/profile_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

constexpr uint16_t MACRO_IMAGE_MAGIC = 0x55AA;
constexpr size_t MACRO_IMAGE_HEADER_SIZE = 16;
constexpr size_t MACRO_IMAGE_RECORD_HEAD_SIZE = 4;
constexpr size_t MACRO_IMAGE_EVENT_SIZE = 4;
constexpr int MACRO_IMAGE_MAX_MACROS = 100;
constexpr int MACRO_IMAGE_MAX_EVENTS = 4000;
constexpr int MACRO_IMAGE_MAX_NAME = 249;

// Event word: bits 0-11 delay in 10 ms units, 12-14 the type, 15 set for a key-down.
enum MacroEventType : uint8_t {
    MACRO_EVENT_NONE = 0,
    MACRO_EVENT_MOUSE = 1,
    MACRO_EVENT_KEYBOARD = 2,
    MACRO_EVENT_CONSUMER = 3,
    MACRO_EVENT_DESKTOP = 4,
};

// The 4 bytes of one event in the image, and back. Pure, any thread.
std::array<uint8_t, MACRO_IMAGE_EVENT_SIZE> EncodeMacroEvent(const MacroKeyEvent& event);
MacroKeyEvent DecodeMacroEvent(std::span<const uint8_t, MACRO_IMAGE_EVENT_SIZE> bytes);

// Characters of the macro's name up to its terminator, at most 249.
size_t MacroImageNameLength(const MacroRecord& macro);

// Byte size of the image of these macros (the first 100, with their first 4000 events each):
// 16 + 2n + the sum of (4 + 4e), plus the sum of 2 x name length with names. Pure.
size_t MacroImageSize(std::span<const MacroRecord> macros, bool withNames);

// Writes the image of these macros into out, its total-size field set to out.size(); bytes
// beyond the image are zeroed. False, with nothing written, when out is shorter than the image
// or longer than the 16-bit size and offsets can name. Pure.
bool EncodeMacroImage(std::span<const MacroRecord> macros, bool withNames, std::span<uint8_t> out);

// Decodes an image read from the keyboard into records (one per macro, in image order, at most
// records.size() and 100), the caller having checked the magic. Nothing outside the smaller of
// image.size() and the total-size field is read: decoding stops at the first offset or record
// (head, events, name) that does not lie within it, and a total below 16 holds no macros.
// Macro i gets id i + 1, changed 0, its loop count, its first 4000 events and its name (at most
// 249 characters), or namePrefix followed by i + 1 when it has none. Returns the number
// decoded. Pure; no lock.
int DecodeMacroImage(std::span<MacroRecord> records, std::span<const uint8_t> image,
                     std::u16string_view namePrefix);
// The same with the language text of "MACRO_NEW_PREFIX" as the prefix (read from the language
// file only when a macro has no name). Any thread.
int DecodeDeviceMacros(std::span<MacroRecord> records, std::span<const uint8_t> image);

// The sizes of the image of g_appliedProfile's macros with and without names, under
// g_csApplied. Any thread.
void GetAppliedMacroImageSize(size_t* withNames, size_t* withoutNames);
// Writes the image of g_appliedProfile's macros into the first imageSize bytes of buffer, under
// g_csApplied. False, nothing written, when imageSize is not a size EncodeMacroImage takes.
bool EncodeDeviceMacros(uint8_t* buffer, size_t imageSize, bool withNames);

// Which image an upload writes into a macro area of macroSpace bytes: the one with names when
// it fits; else the one without names, after which the upload shows "EXTRA_PROFILE_SPACE_TIGHT";
// none when even that is larger ("EXTRA_MACRO_TOO_LONG", nothing is sent).
enum class MacroImageChoice { WithNames, WithoutNames, TooLarge };
MacroImageChoice ChooseMacroImage(size_t withNamesSize, size_t withoutNamesSize, int macroSpace);

inline constexpr char16_t kMacroTooLongText[] = u"EXTRA_MACRO_TOO_LONG";
inline constexpr char16_t kMacroNamesLeftOutText[] = u"EXTRA_PROFILE_SPACE_TIGHT";
