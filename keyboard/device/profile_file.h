#pragma once

// The profile file: the live profile file and the ".kvx" backups. Layout, little-endian:
// header (32 bytes), device block (32), 2048 assignment records (16 each), the macro records
// (32512 each), then the text area with the zero-terminated UTF-16 texts of the records of
// kinds 3 and 6. Files go through the profile file system (profile_file_system.h). UI thread
// as a rule; each function takes g_csProfile where it touches g_profile.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// CheckProfileFile results besides 1 and 0.
constexpr int PROFILE_CHECK_CANNOT_OPEN = -2;
constexpr int PROFILE_CHECK_NO_MEMORY = -3;

// A blank profile (no macros, no text, blank assignments). With keepInMemory it becomes the
// image of g_profile (the macros and texts are not touched) and nothing is written; otherwise
// its 32832 bytes replace the file at path. Returns 1, or 0 when the file cannot be written or
// memory runs out.
int CreateDefaultProfileFile(std::u16string_view path, uint8_t flag, bool keepInMemory);

// Reads a profile file into g_profile, replacing its image, macros and texts only when the
// whole file is sound. Returns 1, or 0 for a missing file, a file that ends early, more than
// 100 macros, a macro with more than 4000 events or an unterminated name, a text offset or
// text outside the text area, or texts that together need more than the area holds; g_profile is
// then left as it was. The header is not validated beyond that. The caller normally holds
// g_csProfile and has freed the previous contents.
int ReadProfileFile(std::u16string_view path);

// Reads the bytes of a profile file, held in memory, into g_profile as ReadProfileFile does.
int ReadProfileBytes(std::span<const uint8_t> bytes);

// Writes g_profile to path (created or replaced), taking g_csProfile itself when asked. The
// header is refreshed (flag 0) and the text records' values become their text offsets. False
// when g_profile has no image or more than 100 macros, or the file cannot be written in full;
// the previous file then stays as it was.
bool WriteProfileBackup(bool takeLock, std::u16string_view path);

// Writes g_profile to the live profile file as WriteProfileBackup does, only when that file
// exists. Returns 1, or 0 when the file is missing or cannot be written (the previous file
// stays).
int SaveCurrentProfile(bool takeLock);

// SaveCurrentProfile in two halves, for a caller with other work to do while the file reaches
// the disk: StartSavingCurrentProfile takes g_profile's bytes (its header and text
// offsets refreshed as SaveCurrentProfile refreshes them) and writes them beside the live file,
// which stays as it was until Finish puts them in its place. Finish returns what SaveCurrentProfile
// would have; a save dropped unfinished leaves the live file as it was. Start takes g_csProfile
// itself when asked; a caller that holds it keeps it until Finish. UI thread.
class PendingFileWrite;
class PendingProfileSave {
public:
    PendingProfileSave();
    PendingProfileSave(PendingProfileSave&&) noexcept;
    PendingProfileSave& operator=(PendingProfileSave&&) noexcept;
    ~PendingProfileSave();
    int Finish();

private:
    friend PendingProfileSave StartSavingCurrentProfile(bool takeLock);
    std::unique_ptr<PendingFileWrite> write_;
};
PendingProfileSave StartSavingCurrentProfile(bool takeLock);

// Checks a file before it is restored: 1 when its header is sound; 0 when it is missing or its
// size is below 32832 bytes or 4 GiB or more (no message); PROFILE_CHECK_CANNOT_OPEN when it
// cannot be opened or read; PROFILE_CHECK_NO_MEMORY when the whole file cannot be held; 0
// with a "PROFILE_FORMAT_ERROR" message box (OK) when the header is unsound. UI thread.
int CheckProfileFile(std::u16string_view path);
