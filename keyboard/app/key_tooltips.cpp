#include "keyboard/app/key_tooltips.h"

#include "keyboard/device/key_names.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/language_texts.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kFunctionTextCount = 11;

std::u16string DisplayName(KeyCode code) {
    char16_t name[260];
    GetKeyDisplayName(code, name, 260);
    return name;
}

std::u16string MacroName(uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    for (const MacroRecord& macro : g_profile.macros) {
        if (macro.id != id)
            continue;
        size_t n = 0;
        while (n < static_cast<size_t>(kMacroNameUnits) && macro.name[n])
            ++n;
        return std::u16string(macro.name, n);
    }
    return {};
}

// What the assignment does, between its prompt text and ")".
std::u16string AssignedText(const KeyAssignment& r, int language) {
    switch (r.kind) {
        case ASSIGN_KEY:
            return LoadLangText(u"KEY_PROMPT_SINGLE", language) +
                   DisplayName(static_cast<KeyCode>(r.value)) + u")";
        case ASSIGN_MACRO:
            return LoadLangText(u"KEY_PROMPT_MACRO", language) + MacroName(r.value) + u")";
        case ASSIGN_MEDIA: {
            // A value from a file beyond the table names nothing.
            std::u16string media;
            if (r.value < static_cast<uint32_t>(kMediaCount))
                media = DisplayName(g_mediaKeyCodes[r.value]);
            return LoadLangText(u"KEY_PROMPT_MEDIA", language) + media + u")";
        }
        case ASSIGN_FUNCTION: {
            std::u16string function;
            if (r.value < static_cast<uint32_t>(kFunctionTextCount)) {
                char key[24];
                std::snprintf(key, sizeof key, "FUNC_KEY_DESC%u", r.value + 1);
                function = LoadLangText(std::u16string(key, key + std::strlen(key)), language);
            }
            return LoadLangText(u"KEY_PROMPT_FUNCTION", language) + function + u")";
        }
        default:
            return {};
    }
}

void ApplyTooltip(CPngButton* button, const std::u16string& name, const KeyAssignment* record) {
    if (!button)
        return;
    const bool assigned = record && record->kind != ASSIGN_DEFAULT;
    button->SetChecked(assigned ? TRUE : FALSE, TRUE);
    button->SetTooltipText(KeyTooltipText(name, record), TRUE);
}

std::u16string GKeyName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "G%d", n + 1);
    return std::u16string(name, name + std::strlen(name));
}

}  // namespace

std::u16string KeyTooltipText(const std::u16string& name, const KeyAssignment* record) {
    std::u16string text = name;
    if (record && record->kind != ASSIGN_DEFAULT) {
        const int language = GetLanguageIndex();
        text += LoadLangText(u"KEY_PROMPT_SET", language);
        text += AssignedText(*record, language);
    }
    if (text.size() > kKeyTooltipMax)
        text.resize(kKeyTooltipMax);
    return text;
}

void SetKeyTooltip(CPngButton* button, KeyCode code, const KeyAssignment* record) {
    ApplyTooltip(button, DisplayName(code), record);
}

void SetGKeyTooltip(CPngButton* button, int n, const KeyAssignment* record) {
    ApplyTooltip(button, GKeyName(n), record);
}
