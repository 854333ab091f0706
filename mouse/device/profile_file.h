#pragma once

// Profile files: one `MouseProfile` per INI file, group "PROFILE", in the current product's
// "Profile" folder. Each operation opens its file once and releases it before it returns;
// failures are not reported (only logged). GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

// Builds the tables of the profile files' 8,406 keys that every read and write of a profile
// file uses, which is otherwise done at the first of them. Any thread, once or more; the other
// functions here wait for a build under way on another thread.
void prepareProfileFileKeys();

// Writes every key of the profile into group PROFILE of the file at the path; other keys of
// the file (such as "MouseName/Name") remain.
void saveProfile(const MouseProfile& profile, const QString& path);

// `saveProfile` of each profile to its path (an empty path is skipped), the files written at
// the same time on worker threads; returns when all are written.
void saveProfiles(const std::vector<std::pair<const MouseProfile*, QString>>& files);

// Sets every field of the profile from the file at the path (`index` is not used). Missing
// file or key: 0, empty text, invalid colour. Does nothing for nullptr.
void loadProfile(int index, MouseProfile* profile, const QString& path);

// `saveProfile` / `loadProfile` on the profile file of the name. A name that is not a plain
// file name (or a current product name that is not) is neither written nor read: loading
// it gives the empty profile.
void saveProfileFile(const MouseProfile& profile, const QString& name);
void loadProfileFile(MouseProfile* profile, const QString& name);

// In the profile file of the name: "PROFILE/LedMode" := mode and the six keys of that effect.
// `profileIndex` is not used. A mode outside 0..8 writes nothing.
void saveProfileLedMode(const QString& profileName, int profileIndex, int mode,
                        const QColor& colour, int h, int s, int v, int bright, int breath);

// In the profile file of the name: "PROFILE/dpi" := stage.
void saveProfileDpiStage(const QString& name, int stage);

// Writes the current product's factory profile 1 to its "DefaultProfile.prof".
void writeDefaultProfileFile();

// "MouseName/Name" of the INI file at the path (written before an export, compared on import).
void saveMouseName(const QString& productName, const QString& path);
// Empty when missing.
QString loadMouseName(const QString& path);
