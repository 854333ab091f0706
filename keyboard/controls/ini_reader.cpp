#include "keyboard/controls/ini_reader.h"

#include "keyboard/platform/system/ini_file.h"

#include <algorithm>
#include <string_view>

void CIniFile::SetPath(const char16_t* path) {
    path_.reset();
    if (!path)
        return;
    path_ = std::make_unique<char16_t[]>(kPathSize);  // zero-filled
    const std::u16string_view p(path);
    std::copy_n(p.begin(), std::min(p.size(), kPathSize - 1), path_.get());
}

IniString CIniFile::GetString(const char16_t* section, const char16_t* key,
                              const char16_t* defaultValue) const {
    if (!path_ || !section || !key)
        return nullptr;
    const std::u16string text = IniReadKeptString(
        path_.get(), section, key, defaultValue ? defaultValue : u"", kValueSize - 1);
    if (text.empty())
        return nullptr;
    IniString value = std::make_unique<char16_t[]>(kValueSize);  // zero-filled
    text.copy(value.get(), text.size());
    return value;
}
