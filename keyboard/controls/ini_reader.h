#pragma once
// The small INI reader of the skinned dialogs: a stored path and string reads from it, from the
// parsed copy of the file that the process keeps (IniReadKeptString).

#include <cstddef>
#include <memory>

// A value read by CIniFile::GetString; null stands for no value. Freed on destruction.
using IniString = std::unique_ptr<char16_t[]>;

class CIniFile {
public:
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kValueSize = 2048;

    CIniFile() = default;
    virtual ~CIniFile() = default;
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Stores a copy of the path, cut to 259 characters. A null path leaves no path.
    void SetPath(const char16_t* path);
    // The stored path, or null before SetPath.
    const char16_t* GetPath() const { return path_.get(); }

    // The value of key in section (at most 2046 characters), or the default when the key
    // is missing; null when that is empty or no path is set. A null default is empty.
    IniString GetString(const char16_t* section, const char16_t* key,
                        const char16_t* defaultValue) const;

private:
    std::unique_ptr<char16_t[]> path_;
};
