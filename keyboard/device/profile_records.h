#pragma once

// Records of the keyboard profile: key assignments, macros, the profile file's header and
// device block, and the profile image that holds them. In memory the records are plain
// structs; on disk they are little-endian, written and read byte by byte by the Encode and
// Decode functions below (never by copying the structs). Pure functions, any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kLayerCount = 4;
constexpr int kLayerRecordCount = 512;
constexpr int kAssignmentCount = kLayerCount * kLayerRecordCount;  // 2048
constexpr int kExtraKeyFirstRecord = 256;                          // within a layer
constexpr int kExtraKeyCount = 18;
constexpr int kMaxMacroCount = 100;
constexpr int kMacroEventCapacity = 4000;
constexpr int kMacroNameUnits = 250;  // 500 bytes, terminator included

// Extra-key identifiers of a blank layer's records 256 to 273 (the nine G-keys in Flip
// state 0, then in Flip state 1).
inline constexpr uint16_t g_extraKeyIds[kExtraKeyCount] = {
    0x301,  0x302,  0x303,  0x304,  0x305,  0x306,  0x307,  0x308,  0x309,
    0x1301, 0x1302, 0x1303, 0x1304, 0x1305, 0x1306, 0x1307, 0x1308, 0x1309};

enum AssignKind : uint16_t {
    ASSIGN_DEFAULT = 0,     // the factory matrix's key
    ASSIGN_DISABLED = 1,    // nothing
    ASSIGN_KEY = 2,         // value: KeyCode
    ASSIGN_PROGRAM = 3,     // value: text offset in the file; the path is in the text table
    ASSIGN_MACRO = 4,       // value: macro id 1 to 100
    ASSIGN_STOP_MACRO = 5,  // no value
    ASSIGN_TEXT = 6,        // as ASSIGN_PROGRAM, for a text to type
    ASSIGN_MEDIA = 7,       // value: index 0 to 17 into g_mediaUsages
    ASSIGN_FUNCTION = 8,    // value: built-in function 0 to 10
};

// Whether records of this kind keep a text in the text table (program path or text).
constexpr bool KindHasText(uint16_t kind) {
    return kind == ASSIGN_PROGRAM || kind == ASSIGN_TEXT;
}

struct KeyAssignment {
    uint16_t kind;        // AssignKind
    uint16_t extraKeyId;  // g_extraKeyIds of a blank extra key, a macro's loop count, or 0
    uint32_t value;       // by kind
    uint32_t switchFlag;  // 0 or 1, the Switch-mode mark
    uint32_t reserved;
};
static_assert(sizeof(KeyAssignment) == 16);
static_assert(offsetof(KeyAssignment, value) == 4 && offsetof(KeyAssignment, switchFlag) == 8);

struct MacroKeyEvent {
    uint32_t delay;  // milliseconds until the next event
    uint16_t keyCode;
    uint16_t action;  // 0 key down, 1 key up
};
static_assert(sizeof(MacroKeyEvent) == 8);

struct MacroRecord {
    char16_t name[kMacroNameUnits];  // zero-terminated inside the field
    uint8_t loopCount;               // 1 to 255
    uint8_t reserved501;
    uint16_t changed;
    uint16_t reserved504;
    uint16_t id;          // 1 to 100
    uint16_t eventCount;  // 0 to 4000
    uint16_t reserved510;
    MacroKeyEvent events[kMacroEventCapacity];
};
static_assert(sizeof(MacroRecord) == 32512);
static_assert(offsetof(MacroRecord, loopCount) == 500 && offsetof(MacroRecord, changed) == 502 &&
              offsetof(MacroRecord, id) == 506 && offsetof(MacroRecord, eventCount) == 508 &&
              offsetof(MacroRecord, events) == 512);

constexpr uint16_t kProfileMagic = 0x4446;

struct ProfileFileHeader {
    uint16_t magic;       // 0x4446
    uint16_t headerSize;  // 32
    uint16_t fixed3;      // 3
    uint16_t fixed1;      // 1
    uint32_t totalSize;   // macro count x 32512 + text size + 32832
    uint16_t recordCount;
    uint16_t macroCount;
    uint32_t textSize;
    uint32_t reserved20;
    uint32_t reserved24;
    uint16_t reserved28;
    uint8_t flag;
    uint8_t checksum;  // 8-bit sum of the encoded bytes 0 to 30
};
static_assert(sizeof(ProfileFileHeader) == 32);
static_assert(offsetof(ProfileFileHeader, totalSize) == 8 &&
              offsetof(ProfileFileHeader, macroCount) == 14 &&
              offsetof(ProfileFileHeader, textSize) == 16 &&
              offsetof(ProfileFileHeader, flag) == 30 &&
              offsetof(ProfileFileHeader, checksum) == 31);

// Eight constants written into every profile file and never interpreted.
struct ProfileDeviceBlock {
    uint32_t words[8];
};
static_assert(sizeof(ProfileDeviceBlock) == 32);
inline constexpr ProfileDeviceBlock kProfileDeviceBlock = {
    {0x0020484B, 0x00008020, 0x02000004, 0, 0x50040C45, 0x000E1C4F, 0, 0}};

struct ProfileImage {
    ProfileFileHeader header;
    ProfileDeviceBlock device;
    KeyAssignment records[kAssignmentCount];
};
static_assert(sizeof(ProfileImage) == 32832);

constexpr size_t kHeaderBytes = sizeof(ProfileFileHeader);
constexpr size_t kProfileImageBytes = sizeof(ProfileImage);
constexpr size_t kMacroRecordBytes = sizeof(MacroRecord);

// Byte size of a profile file with that many macros and text bytes.
constexpr uint64_t ProfileFileSize(uint64_t macroCount, uint64_t textSize) {
    return kProfileImageBytes + macroCount * kMacroRecordBytes + textSize;
}

// The 8-bit sum of bytes 0 to 30 of an encoded header.
uint8_t HeaderChecksum(std::span<const uint8_t, kHeaderBytes> bytes);

void EncodeHeader(const ProfileFileHeader& header, std::span<uint8_t, kHeaderBytes> out);
ProfileFileHeader DecodeHeader(std::span<const uint8_t, kHeaderBytes> bytes);

void EncodeProfileImage(const ProfileImage& image, std::span<uint8_t, kProfileImageBytes> out);
void DecodeProfileImage(std::span<const uint8_t, kProfileImageBytes> bytes, ProfileImage* image);

void EncodeMacroRecord(const MacroRecord& macro, std::span<uint8_t, kMacroRecordBytes> out);
// Decodes one macro record as the file holds it. False, leaving *macro unspecified, for an
// event count above 4000 or a name without a terminator inside its 250 units.
bool DecodeMacroRecord(std::span<const uint8_t, kMacroRecordBytes> bytes, MacroRecord* macro);

// Writes the header of the image: magic, sizes, fixed values, the counts, the flag, zero
// reserved fields and the checksum. No lock; the caller owns the image.
void FillProfileHeader(ProfileImage* image, uint16_t macroCount, uint32_t textSize, uint8_t flag);

// Clears every record of the span and puts g_extraKeyIds into records 256 to 273 of its first
// layer (BlankAssignments), or of the layer (BlankLayer).
void BlankAssignments(std::span<KeyAssignment, kAssignmentCount> records);
void BlankLayer(std::span<KeyAssignment, kLayerRecordCount> layer);

// A blank image: header with no macros and no text and the given flag, the device block and
// blank assignments.
void MakeBlankProfileImage(ProfileImage* image, uint8_t flag);
