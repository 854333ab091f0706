#pragma once

// Language texts of the keyboard program: the chosen language (registry value
// "dwLanguageId" of the program key), the language file "Lang%04X.ini" in the program
// folder, and lookups by key in its sections TEXT, LIGHT and MODE. Lookups read the file
// anew on every call and keep no state: any thread may call them. A missing file or key
// gives "#Error"; a key with an empty value gives "".

#include "keyboard/platform/system/registry.h"

#include <cstdint>
#include <string>
#include <string_view>

// The supported languages; a language index is a position in this list.
inline constexpr uint32_t kSupportedLanguageIds[] = {0x0416};
constexpr int kSupportedLanguageCount = 1;

// Reads a number value of the key into *out. When the value is missing or not a number,
// stores the default in *out and writes the default to the key. A null or closed key gives
// the default and stores nothing.
void ReadRegDword(RegKey* key, uint32_t* out, std::u16string_view valueName, uint32_t defaultValue);

// Writes "dwLanguageId" = id to the program key.
void SaveLanguageId(uint32_t id);

// The chosen language id; on the first start the system's language mapped onto the
// supported list (0x0416 on every system), which is stored then.
uint32_t GetLanguageId();

// Position of GetLanguageId() in the supported list, 0 when it is not there.
int GetLanguageIndex();

// Full path of the language file of the language at the index (outside the list: entry 0).
std::u16string LanguageFilePath(int languageIndex);

// The value of the key in section TEXT, LIGHT or MODE of that language's file, cut to 259
// characters.
std::u16string LoadLangText(std::u16string_view key, int languageIndex);
std::u16string LoadLightText(std::u16string_view key, int languageIndex);
std::u16string LoadModeText(std::u16string_view key, int languageIndex);

// While an object lives, the lookups of its thread read the language id and each language
// file once and answer from what they read: for code that builds many texts at once (the key
// tooltips). An object made while another lives on the thread joins the first. Not to be
// kept across a language change.
class LanguageTextSnapshot {
public:
    LanguageTextSnapshot();
    ~LanguageTextSnapshot();
    LanguageTextSnapshot(const LanguageTextSnapshot&) = delete;
    LanguageTextSnapshot& operator=(const LanguageTextSnapshot&) = delete;

private:
    bool owner_ = false;
};

// Sends WM_MAIN_LANG with the tag 'LANG' and the index (0 for an index outside 0 and 1)
// to AppGlobals::hMainWnd and waits until the main dialog has relabelled itself.
void NotifyLanguageChanged(int languageIndex);
