#pragma once

// Private to mouse/device and its tests: the two ways each profile-file operation of
// profile_file.h works. The direct one reads or writes the file text itself (the same bytes
// QSettings writes) when it can do so exactly, and returns false, having written or changed
// nothing, otherwise; the QSettings one serves every file. GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QString>

// `saveProfile`: `saveProfileText` writes when the file is absent or holds only what it can
// reproduce.
bool saveProfileText(const MouseProfile& profile, const QString& path);
void saveProfileSettings(const MouseProfile& profile, const QString& path);

// `loadProfile`: `loadProfileText` reads when it can give exactly what QSettings gives, and
// leaves the profile unchanged otherwise.
bool loadProfileText(MouseProfile* profile, const QString& path);
void loadProfileSettings(MouseProfile* profile, const QString& path);

// `saveProfileLedMode` and `saveProfileDpiStage` on the file at a path: the direct one rewrites
// the file text with the keys changed. A mode outside 0..8 or an empty path writes nothing
// (and counts as done).
bool saveLedModeText(const QString& path, int mode, const LedModeInfo& led);
void saveLedModeSettings(const QString& path, int mode, const LedModeInfo& led);
bool saveDpiStageText(const QString& path, int stage);
void saveDpiStageSettings(const QString& path, int stage);
