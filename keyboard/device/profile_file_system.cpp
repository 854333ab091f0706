#include "keyboard/device/profile_file_system.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

class StreamReadFile : public ProfileReadFile {
public:
    StreamReadFile(std::ifstream stream, uint64_t size) : stream_(std::move(stream)), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
        if (offset > size_ || size > size_ - offset)
            return false;
        stream_.clear();
        stream_.seekg(static_cast<std::streamoff>(offset));
        stream_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
        return static_cast<size_t>(stream_.gcount()) == size;
    }

private:
    std::ifstream stream_;
    uint64_t size_;
};

class RealFileSystem : public ProfileFileSystem {
public:
    OpenResult OpenForReading(std::u16string_view path,
                              std::unique_ptr<ProfileReadFile>* file) override {
        const std::filesystem::path native(Utf16ToUtf8(path));
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(native, error);
        if (status.type() == std::filesystem::file_type::not_found)
            return OpenResult::Missing;
        if (error || status.type() == std::filesystem::file_type::directory)
            return OpenResult::Failed;
        std::ifstream stream(native, std::ios::binary);
        if (!stream.is_open())
            return OpenResult::Failed;
        stream.seekg(0, std::ios::end);
        const std::streamoff end = stream.tellg();
        if (end < 0)
            return OpenResult::Failed;
        *file = std::make_unique<StreamReadFile>(std::move(stream), static_cast<uint64_t>(end));
        return OpenResult::Ok;
    }

    bool FileExists(std::u16string_view path) override { return ::FileExists(path); }

    bool WriteWholeFile(std::u16string_view path, const uint8_t* data, size_t size) override {
        return WriteFileAtomically(path, data, size);
    }
};

RealFileSystem g_realFileSystem;
std::atomic<ProfileFileSystem*> g_fileSystem{nullptr};

}  // namespace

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
