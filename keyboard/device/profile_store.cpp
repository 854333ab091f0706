#include "keyboard/device/profile_store.h"

#include <algorithm>

std::recursive_mutex g_csProfile;
LiveProfileStore g_profile;
std::recursive_mutex g_csApplied;
AppliedProfileStore g_appliedProfile;

void FreeKeyTexts() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    for (KeyText& entry : g_profile.keyTexts)
        entry = KeyText{};
    g_profile.textTotal = 0;
}

void FreeMacros() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    std::vector<MacroRecord>().swap(g_profile.macros);
}

void FreeProfileImage() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    g_profile.image.reset();
}

void FreeAppliedTexts() {
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    std::vector<uint8_t>().swap(g_appliedProfile.texts);
    g_appliedProfile.textTotal = 0;
}

void FreeAppliedMacros() {
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    std::vector<MacroRecord>().swap(g_appliedProfile.macros);
}

void FreeAppliedProfileImage() {
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    g_appliedProfile.image.reset();
}

void ClearLiveProfile() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    FreeKeyTexts();
    FreeMacros();
    FreeProfileImage();
}

void ClearAppliedProfile() {
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    FreeAppliedTexts();
    FreeAppliedMacros();
    FreeAppliedProfileImage();
}

int FindMacroIndexById(int id) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    for (size_t i = 0; i < g_profile.macros.size(); ++i) {
        if (g_profile.macros[i].id == id)
            return static_cast<int>(i);
    }
    return 0;
}

int GetMacroIdByIndex(int index) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    if (index < 0 || static_cast<size_t>(index) >= g_profile.macros.size())
        return 0;
    return g_profile.macros[static_cast<size_t>(index)].id;
}

std::vector<uint8_t> PackKeyTexts(std::span<KeyAssignment, kAssignmentCount> records,
                                  const KeyTextTable& texts, uint32_t textTotal) {
    std::vector<uint8_t> area(textTotal, 0);
    uint64_t offset = 0;
    for (int i = 0; i < kAssignmentCount; ++i) {
        const KeyText& entry = texts[i];
        if (entry.size == 0 || offset + entry.size > textTotal || !KindHasText(records[i].kind))
            continue;
        // The stored size rules the place taken; the text fills it up to its terminator.
        const size_t units = std::min<size_t>(entry.text.size(), entry.size / 2);
        for (size_t u = 0; u < units; ++u) {
            area[offset + 2 * u] = static_cast<uint8_t>(entry.text[u]);
            area[offset + 2 * u + 1] = static_cast<uint8_t>(entry.text[u] >> 8);
        }
        if (units == entry.size / 2 && units > 0) {  // no room left for the terminator
            area[offset + 2 * (units - 1)] = 0;
            area[offset + 2 * (units - 1) + 1] = 0;
        }
        records[i].value = static_cast<uint32_t>(offset);
        offset += entry.size;
    }
    return area;
}
