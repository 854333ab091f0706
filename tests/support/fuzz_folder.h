#pragma once

// The folder of a libFuzzer target's files: made at its start and removed when its run ends.
// libFuzzer ends a run with exit(), which runs the removal; a crash ends it without, and its
// folder stays with what the crash saw.

#include "tests/support/fuzz_check.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A new folder of the target's own (name: its prefix) in memory (/dev/shm) where there is
// one, else in the temporary folder.
inline std::string makeFuzzFolderPath(const char* name) {
    struct Made {
        std::vector<std::string> folders;
        ~Made() {
            for (const std::string& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    };
    static Made made;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string folder = (base / (std::string(name) + "-XXXXXX")).string();
    check(mkdtemp(folder.data()) != nullptr);
    made.folders.push_back(folder);
    return folder;
}
