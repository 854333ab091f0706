#include "keyboard/device/profile_records.h"

#include <algorithm>

namespace {

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void EncodeAssignment(const KeyAssignment& r, uint8_t* p) {
    PutU16(p, r.kind);
    PutU16(p + 2, r.extraKeyId);
    PutU32(p + 4, r.value);
    PutU32(p + 8, r.switchFlag);
    PutU32(p + 12, r.reserved);
}

KeyAssignment DecodeAssignment(const uint8_t* p) {
    return KeyAssignment{GetU16(p), GetU16(p + 2), GetU32(p + 4), GetU32(p + 8), GetU32(p + 12)};
}

}  // namespace

uint8_t HeaderChecksum(std::span<const uint8_t, kHeaderBytes> bytes) {
    unsigned sum = 0;
    for (size_t i = 0; i < 31; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

void EncodeHeader(const ProfileFileHeader& h, std::span<uint8_t, kHeaderBytes> out) {
    uint8_t* p = out.data();
    PutU16(p, h.magic);
    PutU16(p + 2, h.headerSize);
    PutU16(p + 4, h.fixed3);
    PutU16(p + 6, h.fixed1);
    PutU32(p + 8, h.totalSize);
    PutU16(p + 12, h.recordCount);
    PutU16(p + 14, h.macroCount);
    PutU32(p + 16, h.textSize);
    PutU32(p + 20, h.reserved20);
    PutU32(p + 24, h.reserved24);
    PutU16(p + 28, h.reserved28);
    p[30] = h.flag;
    p[31] = h.checksum;
}

ProfileFileHeader DecodeHeader(std::span<const uint8_t, kHeaderBytes> bytes) {
    const uint8_t* p = bytes.data();
    ProfileFileHeader h;
    h.magic = GetU16(p);
    h.headerSize = GetU16(p + 2);
    h.fixed3 = GetU16(p + 4);
    h.fixed1 = GetU16(p + 6);
    h.totalSize = GetU32(p + 8);
    h.recordCount = GetU16(p + 12);
    h.macroCount = GetU16(p + 14);
    h.textSize = GetU32(p + 16);
    h.reserved20 = GetU32(p + 20);
    h.reserved24 = GetU32(p + 24);
    h.reserved28 = GetU16(p + 28);
    h.flag = p[30];
    h.checksum = p[31];
    return h;
}

void EncodeProfileImage(const ProfileImage& image, std::span<uint8_t, kProfileImageBytes> out) {
    EncodeHeader(image.header, out.first<kHeaderBytes>());
    uint8_t* p = out.data() + kHeaderBytes;
    for (uint32_t word : image.device.words) {
        PutU32(p, word);
        p += 4;
    }
    for (const KeyAssignment& r : image.records) {
        EncodeAssignment(r, p);
        p += sizeof(KeyAssignment);
    }
}

void DecodeProfileImage(std::span<const uint8_t, kProfileImageBytes> bytes, ProfileImage* image) {
    image->header = DecodeHeader(bytes.first<kHeaderBytes>());
    const uint8_t* p = bytes.data() + kHeaderBytes;
    for (uint32_t& word : image->device.words) {
        word = GetU32(p);
        p += 4;
    }
    for (KeyAssignment& r : image->records) {
        r = DecodeAssignment(p);
        p += sizeof(KeyAssignment);
    }
}

void EncodeMacroRecord(const MacroRecord& m, std::span<uint8_t, kMacroRecordBytes> out) {
    uint8_t* p = out.data();
    for (int i = 0; i < kMacroNameUnits; ++i)
        PutU16(p + 2 * i, m.name[i]);
    p[500] = m.loopCount;
    p[501] = m.reserved501;
    PutU16(p + 502, m.changed);
    PutU16(p + 504, m.reserved504);
    PutU16(p + 506, m.id);
    PutU16(p + 508, m.eventCount);
    PutU16(p + 510, m.reserved510);
    p += 512;
    for (const MacroKeyEvent& e : m.events) {
        PutU32(p, e.delay);
        PutU16(p + 4, e.keyCode);
        PutU16(p + 6, e.action);
        p += sizeof(MacroKeyEvent);
    }
}

bool DecodeMacroRecord(std::span<const uint8_t, kMacroRecordBytes> bytes, MacroRecord* m) {
    const uint8_t* p = bytes.data();
    const uint16_t eventCount = GetU16(p + 508);
    if (eventCount > kMacroEventCapacity)
        return false;
    bool terminated = false;
    for (int i = 0; i < kMacroNameUnits; ++i) {
        m->name[i] = GetU16(p + 2 * i);
        terminated = terminated || m->name[i] == 0;
    }
    if (!terminated)
        return false;
    m->loopCount = p[500];
    m->reserved501 = p[501];
    m->changed = GetU16(p + 502);
    m->reserved504 = GetU16(p + 504);
    m->id = GetU16(p + 506);
    m->eventCount = eventCount;
    m->reserved510 = GetU16(p + 510);
    p += 512;
    for (MacroKeyEvent& e : m->events) {
        e.delay = GetU32(p);
        e.keyCode = GetU16(p + 4);
        e.action = GetU16(p + 6);
        p += sizeof(MacroKeyEvent);
    }
    return true;
}

void FillProfileHeader(ProfileImage* image, uint16_t macroCount, uint32_t textSize, uint8_t flag) {
    ProfileFileHeader& h = image->header;
    h.magic = kProfileMagic;
    h.headerSize = kHeaderBytes;
    h.fixed3 = 3;
    h.fixed1 = 1;
    h.totalSize = static_cast<uint32_t>(ProfileFileSize(macroCount, textSize));
    h.recordCount = kAssignmentCount;
    h.macroCount = macroCount;
    h.textSize = textSize;
    h.reserved20 = 0;
    h.reserved24 = 0;
    h.reserved28 = 0;
    h.flag = flag;
    uint8_t bytes[kHeaderBytes];
    h.checksum = 0;
    EncodeHeader(h, bytes);
    h.checksum = HeaderChecksum(bytes);
}

void BlankLayer(std::span<KeyAssignment, kLayerRecordCount> layer) {
    std::fill(layer.begin(), layer.end(), KeyAssignment{});
    for (int i = 0; i < kExtraKeyCount; ++i)
        layer[kExtraKeyFirstRecord + i].extraKeyId = g_extraKeyIds[i];
}

void BlankAssignments(std::span<KeyAssignment, kAssignmentCount> records) {
    std::fill(records.begin(), records.end(), KeyAssignment{});
    BlankLayer(records.first<kLayerRecordCount>());
}

void MakeBlankProfileImage(ProfileImage* image, uint8_t flag) {
    FillProfileHeader(image, 0, 0, flag);
    image->device = kProfileDeviceBlock;
    BlankAssignments(image->records);
}
