#include "keyboard/device/profile_file.h"

#include "keyboard/device/profile_file_system.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kMaxCheckedFileSize = uint64_t{1} << 32;

// g_csProfile when asked for, else nothing.
std::unique_lock<std::recursive_mutex> OptionalProfileLock(bool takeLock) {
    if (takeLock)
        return std::unique_lock<std::recursive_mutex>(g_csProfile);
    return std::unique_lock<std::recursive_mutex>();
}

// The text starting at byte offset of the area, without its terminator; nothing when the
// offset lies outside the area or no terminator follows inside it.
std::optional<std::u16string> TextAt(const std::vector<uint8_t>& area, uint64_t offset) {
    std::u16string text;
    for (uint64_t at = offset; at + 1 < area.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(area[at] | (area[at + 1] << 8));
        if (unit == 0)
            return text;
        text.push_back(unit);
    }
    return std::nullopt;
}

// A file's contents in the form the live store holds them.
struct ParsedProfile {
    std::unique_ptr<ProfileImage> image;
    std::vector<MacroRecord> macros;
    KeyTextTable keyTexts;
    uint32_t textTotal = 0;
};

bool ParseProfileFile(ProfileReadFile& file, ParsedProfile* out) {
    const uint64_t fileSize = file.Size();
    if (fileSize < kProfileImageBytes)
        return false;
    std::vector<uint8_t> bytes(kProfileImageBytes);
    if (!file.ReadAt(0, bytes.data(), bytes.size()))
        return false;
    out->image = std::make_unique<ProfileImage>();
    DecodeProfileImage(std::span<const uint8_t, kProfileImageBytes>(bytes.data(), bytes.size()),
                       out->image.get());
    const uint16_t macroCount = out->image->header.macroCount;
    const uint32_t textSize = out->image->header.textSize;
    if (macroCount > kMaxMacroCount || fileSize < ProfileFileSize(macroCount, textSize))
        return false;

    out->macros.resize(macroCount);
    bytes.resize(kMacroRecordBytes);
    for (uint16_t i = 0; i < macroCount; ++i) {
        if (!file.ReadAt(kProfileImageBytes + uint64_t{i} * kMacroRecordBytes, bytes.data(),
                         bytes.size()))
            return false;
        if (!DecodeMacroRecord(
                std::span<const uint8_t, kMacroRecordBytes>(bytes.data(), bytes.size()),
                &out->macros[i]))
            return false;
    }

    std::vector<uint8_t> area(textSize);
    if (!file.ReadAt(ProfileFileSize(macroCount, 0), area.data(), area.size()))
        return false;
    uint64_t total = 0;
    for (int i = 0; i < kAssignmentCount; ++i) {
        const KeyAssignment& record = out->image->records[i];
        if (!KindHasText(record.kind))
            continue;
        std::optional<std::u16string> text = TextAt(area, record.value & ~uint32_t{1});
        if (!text)
            return false;
        // Written texts never overlap, so their sizes add up to at most the area. More means
        // records that share bytes, which would multiply the area in memory.
        const uint64_t size = (uint64_t{text->size()} + 1) * 2;
        total += size;
        if (total > textSize)
            return false;
        out->keyTexts[i] = KeyText{std::move(*text), static_cast<uint32_t>(size)};
    }
    out->textTotal = static_cast<uint32_t>(total);
    return true;
}

// A profile file held in memory.
class BytesReadFile : public ProfileReadFile {
public:
    explicit BytesReadFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
        if (offset > bytes_.size() || size > bytes_.size() - offset)
            return false;
        std::copy_n(bytes_.data() + offset, size, buffer);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
};

// Parses a whole file and, when it is sound, makes it g_profile. Returns 1 or 0.
int TakeProfileFrom(ProfileReadFile& file) {
    auto parsed = std::make_unique<ParsedProfile>();
    if (!ParseProfileFile(file, parsed.get()))
        return 0;
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    g_profile.image = std::move(parsed->image);
    g_profile.macros = std::move(parsed->macros);
    for (int i = 0; i < kAssignmentCount; ++i)
        g_profile.keyTexts[i] = std::move(parsed->keyTexts[i]);
    g_profile.textTotal = parsed->textTotal;
    return 1;
}

// The bytes of g_profile as a profile file. The caller holds g_csProfile.
bool SerializeLiveProfile(std::vector<uint8_t>* bytes) {
    ProfileImage* image = g_profile.image.get();
    const size_t macroCount = g_profile.macros.size();
    if (image == nullptr || macroCount > kMaxMacroCount)
        return false;
    const uint64_t fileSize = ProfileFileSize(macroCount, g_profile.textTotal);
    if (fileSize > std::numeric_limits<uint32_t>::max())
        return false;
    FillProfileHeader(image, static_cast<uint16_t>(macroCount), g_profile.textTotal, 0);
    std::vector<uint8_t> area =
        PackKeyTexts(image->records, g_profile.keyTexts, g_profile.textTotal);
    bytes->assign(fileSize, 0);
    uint8_t* p = bytes->data();
    EncodeProfileImage(*image, std::span<uint8_t, kProfileImageBytes>(p, kProfileImageBytes));
    p += kProfileImageBytes;
    for (const MacroRecord& macro : g_profile.macros) {
        EncodeMacroRecord(macro, std::span<uint8_t, kMacroRecordBytes>(p, kMacroRecordBytes));
        p += kMacroRecordBytes;
    }
    std::copy(area.begin(), area.end(), p);
    return true;
}

bool WriteLiveProfile(std::u16string_view path) {
    std::vector<uint8_t> bytes;
    if (!SerializeLiveProfile(&bytes))
        return false;
    return GetProfileFileSystem().WriteWholeFile(path, bytes.data(), bytes.size());
}

bool HeaderIsValid(const ProfileFileHeader& h, std::span<const uint8_t, kHeaderBytes> bytes) {
    return h.magic == kProfileMagic && h.headerSize == kHeaderBytes && h.fixed3 == 3 &&
           h.fixed1 == 1 && h.totalSize > kProfileImageBytes - 1 &&
           h.recordCount == kAssignmentCount && h.macroCount <= kMaxMacroCount && h.flag < 2 &&
           h.totalSize == ProfileFileSize(h.macroCount, h.textSize) &&
           h.checksum == HeaderChecksum(bytes);
}

void ShowFormatError(std::u16string_view path) {
    const std::u16string text =
        FormatText(LoadLangText(u"PROFILE_FORMAT_ERROR", GetLanguageIndex()), path);
    MessageBox(AppGlobals::hMainWnd.load(), text.c_str(), kAppTitle, MB_OK);
}

}  // namespace

int CreateDefaultProfileFile(std::u16string_view path, uint8_t flag, bool keepInMemory) {
    try {
        auto image = std::make_unique<ProfileImage>();
        MakeBlankProfileImage(image.get(), flag);
        if (keepInMemory) {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.image = std::move(image);
            return 1;
        }
        std::vector<uint8_t> bytes(kProfileImageBytes);
        EncodeProfileImage(*image,
                           std::span<uint8_t, kProfileImageBytes>(bytes.data(), bytes.size()));
        return GetProfileFileSystem().WriteWholeFile(path, bytes.data(), bytes.size()) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int ReadProfileFile(std::u16string_view path) {
    try {
        std::unique_ptr<ProfileReadFile> file;
        if (GetProfileFileSystem().OpenForReading(path, &file) != ProfileFileSystem::OpenResult::Ok)
            return 0;
        return TakeProfileFrom(*file);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int ReadProfileBytes(std::span<const uint8_t> bytes) {
    try {
        BytesReadFile file(bytes);
        return TakeProfileFrom(file);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool WriteProfileBackup(bool takeLock, std::u16string_view path) {
    auto lock = OptionalProfileLock(takeLock);
    try {
        return WriteLiveProfile(path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int SaveCurrentProfile(bool takeLock) {
    auto lock = OptionalProfileLock(takeLock);
    return StartSavingCurrentProfile(false).Finish();
}

PendingProfileSave::PendingProfileSave() = default;
PendingProfileSave::PendingProfileSave(PendingProfileSave&&) noexcept = default;
PendingProfileSave& PendingProfileSave::operator=(PendingProfileSave&&) noexcept = default;
PendingProfileSave::~PendingProfileSave() = default;

int PendingProfileSave::Finish() {
    if (!write_)
        return 0;
    const bool written = write_->Finish();
    write_.reset();
    return written ? 1 : 0;
}

PendingProfileSave StartSavingCurrentProfile(bool takeLock) {
    auto lock = OptionalProfileLock(takeLock);
    PendingProfileSave save;
    const std::u16string path = GetProfileFilePath();
    if (path.empty() || !GetProfileFileSystem().FileExists(path))
        return save;
    try {
        std::vector<uint8_t> bytes;
        if (SerializeLiveProfile(&bytes))
            save.write_ =
                GetProfileFileSystem().StartWholeFileWrite(path, bytes.data(), bytes.size());
    } catch (const std::bad_alloc&) {
        save.write_.reset();
    }
    return save;
}

int CheckProfileFile(std::u16string_view path) {
    std::unique_ptr<ProfileReadFile> file;
    switch (GetProfileFileSystem().OpenForReading(path, &file)) {
        case ProfileFileSystem::OpenResult::Missing:
            return 0;
        case ProfileFileSystem::OpenResult::Failed:
            return PROFILE_CHECK_CANNOT_OPEN;
        case ProfileFileSystem::OpenResult::Ok:
            break;
    }
    const uint64_t size = file->Size();
    if (size >= kMaxCheckedFileSize || size < kProfileImageBytes)
        return 0;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return PROFILE_CHECK_NO_MEMORY;
    }
    if (!file->ReadAt(0, bytes.data(), bytes.size()))
        return PROFILE_CHECK_CANNOT_OPEN;
    const std::span<const uint8_t, kHeaderBytes> headerBytes(bytes.data(), kHeaderBytes);
    if (HeaderIsValid(DecodeHeader(headerBytes), headerBytes))
        return 1;
    ShowFormatError(path);
    return 0;
}
