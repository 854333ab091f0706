#pragma once

// The file access of the profile files, behind a seam that tests replace to produce failures
// the real file system will not give them (a file that cannot be opened while running as
// root, a failing write) and that the fuzzer replaces with files in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// A file open for reading.
class ProfileReadFile {
public:
    virtual ~ProfileReadFile() = default;
    // Size in bytes when it was opened.
    virtual uint64_t Size() const = 0;
    // Reads exactly size bytes at offset; false on any error or an early end.
    virtual bool ReadAt(uint64_t offset, uint8_t* buffer, size_t size) = 0;
};

// A whole-file write begun by ProfileFileSystem::StartWholeFileWrite. Dropped unfinished, the
// previous file stays as it was.
class PendingFileWrite {
public:
    virtual ~PendingFileWrite() = default;
    // Completes the write; what WriteWholeFile would have returned. Once only.
    virtual bool Finish() = 0;
};

class ProfileFileSystem {
public:
    enum class OpenResult { Ok, Missing, Failed };

    virtual ~ProfileFileSystem() = default;
    // Missing when nothing is at the path (or a folder on it is missing); Failed when it
    // exists but cannot be opened as a file (a folder, no access).
    virtual OpenResult OpenForReading(std::u16string_view path,
                                      std::unique_ptr<ProfileReadFile>* file) = 0;
    // True when a file (not a folder) exists at the path.
    virtual bool FileExists(std::u16string_view path) = 0;
    // Replaces the file's whole content, creating it when missing. False on any failure,
    // a short write included; the previous file is then left as it was.
    virtual bool WriteWholeFile(std::u16string_view path, const uint8_t* data, size_t size) = 0;
    // WriteWholeFile in two halves, for a caller with other work to do while the data reaches
    // the disk: the data is taken before this returns, and the file is replaced by Finish. By
    // default the whole write is done here.
    virtual std::unique_ptr<PendingFileWrite> StartWholeFileWrite(std::u16string_view path,
                                                                  const uint8_t* data, size_t size);
};

// The real file system (writes go through a temporary file renamed over the target).
ProfileFileSystem& RealProfileFileSystem();

// The file system in use; the real one unless replaced. Set returns the previous one; null
// restores the real one. The caller keeps ownership. Set it before other threads use it.
ProfileFileSystem* SetProfileFileSystem(ProfileFileSystem* fileSystem);
ProfileFileSystem& GetProfileFileSystem();
