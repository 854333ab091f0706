#include "keyboard/device/profile_file_system.h"

#include "keyboard/platform/system/files.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

// A file read whole through the platform's reader, which takes regular files only, never
// blocks on one and caps the size.
class OwnedBytesReadFile : public ProfileReadFile {
public:
    explicit OwnedBytesReadFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
        if (offset > bytes_.size() || size > bytes_.size() - offset)
            return false;
        std::copy_n(bytes_.data() + offset, size, buffer);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// A write that was done whole when it started.
class DoneFileWrite : public PendingFileWrite {
public:
    explicit DoneFileWrite(bool written) : written_(written) {}
    bool Finish() override { return written_; }

private:
    bool written_;
};

// A write through the platform's staged write, its flush left running on a thread.
class StagedProfileFileWrite : public PendingFileWrite {
public:
    StagedProfileFileWrite(std::u16string_view path, const uint8_t* data, size_t size) {
        write_.Start(path, data, size, true);
    }
    bool Finish() override { return write_.Finish(); }

private:
    StagedFileWrite write_;
};

class RealFileSystem : public ProfileFileSystem {
public:
    OpenResult OpenForReading(std::u16string_view path,
                              std::unique_ptr<ProfileReadFile>* file) override {
        std::vector<uint8_t> bytes;
        ReadFailure failure = ReadFailure::None;
        if (!ReadFileBytes(path, bytes, failure))
            return failure == ReadFailure::Missing ? OpenResult::Missing : OpenResult::Failed;
        *file = std::make_unique<OwnedBytesReadFile>(std::move(bytes));
        return OpenResult::Ok;
    }

    bool FileExists(std::u16string_view path) override { return ::FileExists(path); }

    bool WriteWholeFile(std::u16string_view path, const uint8_t* data, size_t size) override {
        return WriteFileAtomically(path, data, size);
    }

    std::unique_ptr<PendingFileWrite> StartWholeFileWrite(std::u16string_view path,
                                                          const uint8_t* data,
                                                          size_t size) override {
        return std::make_unique<StagedProfileFileWrite>(path, data, size);
    }
};

RealFileSystem g_realFileSystem;
std::atomic<ProfileFileSystem*> g_fileSystem{nullptr};

}  // namespace

std::unique_ptr<PendingFileWrite> ProfileFileSystem::StartWholeFileWrite(std::u16string_view path,
                                                                         const uint8_t* data,
                                                                         size_t size) {
    return std::make_unique<DoneFileWrite>(WriteWholeFile(path, data, size));
}

ProfileFileSystem& RealProfileFileSystem() {
    return g_realFileSystem;
}

ProfileFileSystem* SetProfileFileSystem(ProfileFileSystem* fileSystem) {
    ProfileFileSystem* previous = g_fileSystem.exchange(fileSystem);
    return previous != nullptr ? previous : &g_realFileSystem;
}

ProfileFileSystem& GetProfileFileSystem() {
    ProfileFileSystem* fileSystem = g_fileSystem.load();
    return fileSystem != nullptr ? *fileSystem : g_realFileSystem;
}
