#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of its own on a memory file system (/dev/shm) where there is one, else in HOME,
// removed with the object: for tests of many writes, each of which flushes to the disk,
// whose subject is not the disk.
class MemoryFolder {
public:
    MemoryFolder() {
        std::string pattern = "/dev/shm/zarvex-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            pattern = std::string(std::getenv("HOME")) + "/memory";
            std::filesystem::create_directories(pattern);
        }
        path_ = pattern;
    }
    ~MemoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
