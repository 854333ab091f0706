#pragma once
// File systems for the profile-file tests and the fuzzer: one in memory, and one that passes
// to the real file system except where a test makes it fail.

#include "keyboard/device/profile_file_system.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zarvex::test {

class MemoryReadFile : public ProfileReadFile {
public:
    MemoryReadFile(const std::vector<uint8_t>* bytes, uint64_t size) : bytes_(bytes), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
        if (offset > bytes_->size() || size > bytes_->size() - offset)
            return false;
        if (size > 0)
            std::memcpy(buffer, bytes_->data() + offset, size);
        return true;
    }

private:
    const std::vector<uint8_t>* bytes_;
    uint64_t size_;
};

// Files held in memory; a path can be made to fail its open or to claim another size.
class MemoryProfileFileSystem : public ProfileFileSystem {
public:
    std::map<std::u16string, std::vector<uint8_t>> files;
    std::set<std::u16string> unopenable;
    std::map<std::u16string, uint64_t> claimedSizes;
    bool failWrites = false;
    int writes = 0;

    OpenResult OpenForReading(std::u16string_view path,
                              std::unique_ptr<ProfileReadFile>* file) override {
        const std::u16string key(path);
        if (unopenable.count(key) != 0)
            return OpenResult::Failed;
        auto it = files.find(key);
        if (it == files.end())
            return OpenResult::Missing;
        auto claimed = claimedSizes.find(key);
        const uint64_t size = claimed != claimedSizes.end() ? claimed->second : it->second.size();
        *file = std::make_unique<MemoryReadFile>(&it->second, size);
        return OpenResult::Ok;
    }
    bool FileExists(std::u16string_view path) override {
        return files.count(std::u16string(path)) != 0;
    }
    bool WriteWholeFile(std::u16string_view path, const uint8_t* data, size_t size) override {
        ++writes;
        if (failWrites)
            return false;
        files[std::u16string(path)].assign(data, data + size);
        return true;
    }
};

// The real file system, with opens of chosen paths and every write made to fail.
class FaultyProfileFileSystem : public ProfileFileSystem {
public:
    std::set<std::u16string> unopenable;
    bool failWrites = false;

    OpenResult OpenForReading(std::u16string_view path,
                              std::unique_ptr<ProfileReadFile>* file) override {
        if (unopenable.count(std::u16string(path)) != 0)
            return RealProfileFileSystem().FileExists(path) ? OpenResult::Failed
                                                            : OpenResult::Missing;
        return RealProfileFileSystem().OpenForReading(path, file);
    }
    bool FileExists(std::u16string_view path) override {
        return RealProfileFileSystem().FileExists(path);
    }
    bool WriteWholeFile(std::u16string_view path, const uint8_t* data, size_t size) override {
        return !failWrites && RealProfileFileSystem().WriteWholeFile(path, data, size);
    }
};

// Puts a file system in place for its lifetime.
class ScopedProfileFileSystem {
public:
    explicit ScopedProfileFileSystem(ProfileFileSystem* fileSystem)
        : previous_(SetProfileFileSystem(fileSystem)) {}
    ~ScopedProfileFileSystem() { SetProfileFileSystem(previous_); }
    ScopedProfileFileSystem(const ScopedProfileFileSystem&) = delete;
    ScopedProfileFileSystem& operator=(const ScopedProfileFileSystem&) = delete;

private:
    ProfileFileSystem* previous_;
};

}  // namespace zarvex::test
