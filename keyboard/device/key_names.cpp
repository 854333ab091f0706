#include "keyboard/device/key_names.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/program/language_texts.h"

void GetKeyDisplayName(KeyCode code, char16_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0)
        return;
    const int language = GetLanguageIndex();
    const KeyDef* d = KeyDefOf(code);
    std::u16string name;
    if (d != nullptr && d->langKey != nullptr)
        name = LoadLangText(d->langKey, language);
    if (name.empty())
        name = FormatText(LoadLangText(u"UNKNOWN_KEY", language), static_cast<int>(code));
    if (name.size() > size - 1)
        name.resize(size - 1);
    name.copy(buffer, name.size());
    buffer[name.size()] = u'\0';
}

std::u16string GetKeyNameByPickerIndex(uint16_t pickerIndex) {
    if (pickerIndex == kEmptyPickerIndex)
        return {};
    for (int row = 0; row < kKeyDefCount; ++row) {
        if (g_keyDefs[row].pickerIndex == pickerIndex) {
            if (g_keyDefs[row].langKey == nullptr)
                return {};
            return LoadLangText(g_keyDefs[row].langKey, GetLanguageIndex());
        }
    }
    return {};
}
