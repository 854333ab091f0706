#include "keyboard/program/language_texts.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/system/language_id.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <map>
#include <optional>

namespace {

constexpr char16_t kLanguageValueName[] = u"dwLanguageId";
constexpr char16_t kMissingText[] = u"#Error";
constexpr size_t kTextBufferSize = 260;

struct LanguageMapping {
    uint32_t systemId;
    uint32_t languageId;
};
constexpr LanguageMapping kLanguageMappings[] = {{0x0816, 0x0416}};

bool IsSupported(uint32_t id) {
    for (uint32_t supported : kSupportedLanguageIds) {
        if (supported == id)
            return true;
    }
    return false;
}

// What a LanguageTextSnapshot keeps: the language index and each language file read once,
// with the values looked up so far.
struct SnapshotState {
    std::optional<int> languageIndex;
    struct File {
        bool ok = false;
        IniDocument document;
        std::map<std::u16string, std::u16string> values;  // by section, '\n', key
    };
    std::map<std::u16string, File> files;  // by path
};
thread_local SnapshotState* t_snapshot = nullptr;

// The value cut as IniReadString cuts it: at the buffer's size minus one, never inside a
// surrogate pair.
std::u16string CutText(std::u16string value) {
    if (value.size() > kTextBufferSize - 1) {
        value.resize(kTextBufferSize - 1);
        if (!value.empty() && value.back() >= 0xD800 && value.back() <= 0xDBFF)
            value.pop_back();
    }
    return value;
}

std::u16string LoadText(std::u16string_view section, std::u16string_view key, int index) {
    if (!t_snapshot)
        return IniReadString(LanguageFilePath(index), section, key, kMissingText, kTextBufferSize);
    const std::u16string path = LanguageFilePath(index);
    auto [file, fresh] = t_snapshot->files.try_emplace(path);
    if (fresh)
        file->second.ok =
            file->second.document.Load(Utf16ToUtf8(path)) == IniDocument::LoadResult::Ok;
    std::u16string memoKey = std::u16string(section) + u'\n' + std::u16string(key);
    auto memo = file->second.values.find(memoKey);
    if (memo != file->second.values.end())
        return memo->second;
    std::optional<std::u16string> found;
    if (file->second.ok)
        found = file->second.document.Get(section, key);
    std::u16string value = CutText(found ? std::move(*found) : std::u16string(kMissingText));
    file->second.values.emplace(std::move(memoKey), value);
    return value;
}

}  // namespace

void ReadRegDword(RegKey* key, uint32_t* out, std::u16string_view valueName,
                  uint32_t defaultValue) {
    uint32_t value = 0;
    if (key != nullptr && key->QueryDWORDValue(valueName, value) == kRegOk) {
        *out = value;
        return;
    }
    *out = defaultValue;
    if (key != nullptr && key->IsOpen())
        key->SetDWORDValue(valueName, defaultValue);
}

void SaveLanguageId(uint32_t id) {
    RegKey* key = AppGlobals::pRegKey.load();
    if (key != nullptr && key->IsOpen())
        key->SetDWORDValue(kLanguageValueName, id);
}

uint32_t GetLanguageId() {
    uint32_t id = 0;
    ReadRegDword(AppGlobals::pRegKey.load(), &id, kLanguageValueName, 0);
    if (id != 0)
        return id;
    id = SystemDefaultLanguageId();
    for (const LanguageMapping& m : kLanguageMappings) {
        if (m.systemId == id) {
            id = m.languageId;
            break;
        }
    }
    if (!IsSupported(id))
        id = kSupportedLanguageIds[0];
    SaveLanguageId(id);
    return id;
}

int GetLanguageIndex() {
    if (t_snapshot && t_snapshot->languageIndex)
        return *t_snapshot->languageIndex;
    uint32_t id = GetLanguageId();
    int index = 0;
    for (int i = 0; i < kSupportedLanguageCount; ++i) {
        if (kSupportedLanguageIds[i] == id) {
            index = i;
            break;
        }
    }
    if (t_snapshot)
        t_snapshot->languageIndex = index;
    return index;
}

LanguageTextSnapshot::LanguageTextSnapshot() {
    if (!t_snapshot) {
        t_snapshot = new SnapshotState;
        owner_ = true;
    }
}

LanguageTextSnapshot::~LanguageTextSnapshot() {
    if (owner_) {
        delete t_snapshot;
        t_snapshot = nullptr;
    }
}

std::u16string LanguageFilePath(int languageIndex) {
    if (languageIndex < 0 || languageIndex >= kSupportedLanguageCount)
        languageIndex = 0;
    static const char16_t kHex[] = u"0123456789ABCDEF";
    uint32_t id = kSupportedLanguageIds[languageIndex];
    std::u16string name = u"Lang";
    for (int shift = 12; shift >= 0; shift -= 4)
        name.push_back(kHex[(id >> shift) & 0xF]);
    name += u".ini";
    return g_programDrive + g_programDir + name;
}

std::u16string LoadLangText(std::u16string_view key, int languageIndex) {
    return LoadText(u"TEXT", key, languageIndex);
}

std::u16string LoadLightText(std::u16string_view key, int languageIndex) {
    return LoadText(u"LIGHT", key, languageIndex);
}

std::u16string LoadModeText(std::u16string_view key, int languageIndex) {
    return LoadText(u"MODE", key, languageIndex);
}

void NotifyLanguageChanged(int languageIndex) {
    LPARAM lParam = (languageIndex >= 0 && languageIndex < 2) ? languageIndex : 0;
    SendMessage(AppGlobals::hMainWnd.load(), WM_MAIN_LANG, MAIN_TAG_LANG, lParam);
}
