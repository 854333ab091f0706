#pragma once

// The root Config.ini (language, current product, macro list) and the current product's
// Config.ini (current profile, product-wide bytes, profile names). Each operation opens its
// file once and releases it before it returns, but reads of the root file take its values as
// root_config.h keeps them; no failure is reported (only logged). GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QString>
#include <QStringList>

#include <array>

inline constexpr int kMacroListSlots = 50;
// The most names the saved-profile list holds.
inline constexpr int kSavedProfileSlots = 200;

// Root file, "Config/LangID".
void saveLanguageId(int language);
// 0 when missing.
int loadLanguageId();

// Root file, "Config/CurrentProductName"; every later `currentProductName` returns the name.
void saveCurrentProductName(const QString& name);

// Root file: the number of non-empty slots "MACRO_LIST/0" .. "MACRO_LIST/49", 0..50.
int macroListCount();
// Root file: the names of the slots "MACRO_LIST/0" .. "MACRO_LIST/49" in slot order, empty for a
// free slot (missing, empty, or a value that is no text).
std::array<QString, kMacroListSlots> macroListSlots();
// Root file: "MACRO_LIST/<slot>" := name (the empty name frees the slot). A slot outside
// 0..49 is not written.
void saveMacroListSlot(int slot, const QString& name);

// Product file, "Config/ProfileID".
void saveCurrentProfileId(int index);

// Product file: "Config/ProfileID", "Config/Count" and "Config/Profile1" .. "Config/Profile5".
void saveProfileNames(MouseSettings settings);

// Product file: when "PROFILE_LIST/Count" is not above 0, the saved-profile list
// "PROFILE_LIST/Count" = 5 and "PROFILE_LIST/1" .. "PROFILE_LIST/5" from the profile names.
void seedSavedProfileList(const MouseSettings& settings);

// Product file: the saved-profile list "PROFILE_LIST/1" .. "PROFILE_LIST/<Count>" in order, at
// most `limit` names (Count missing, not above 0 or beyond a 32-bit int: none). Names are
// returned as stored.
QStringList loadSavedProfileList(int limit);
// Product file: "PROFILE_LIST/Count" := the list's size and "PROFILE_LIST/<i>" := name i.
void saveSavedProfileList(const QStringList& names);

// Product file keys, then each of the five profiles to the profile file of its name.
// A profile whose name is not a plain file name is not written.
void saveAllSettings(MouseSettings settings);

// Product file keys, then each of the five profiles from the profile file of its name; sets
// every field, with zeros and empty texts for what is missing. No defaults are made.
// Does nothing for nullptr.
void loadAllSettings(MouseSettings* settings);
