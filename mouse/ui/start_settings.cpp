#include "mouse/ui/start_settings.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_files.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

QString defaultProfileName(int index) {
    return QStringLiteral("Profile %1").arg(index + 1);
}

void firstStart(MouseSettings& s) {
    const std::uint8_t count = s.Count;
    s = MouseSettings{};
    s.Count = count;
    setDefaultSettings(&s);
    for (int i = 0; i < kProfileCount; ++i) {
        if (fileExists(profileFilePath(s.profileNames[i])))
            loadProfileFile(&s.profiles[i], s.profileNames[i]);
    }
    saveAllSettings(s);
    seedSavedProfileList(s);
    qCDebug(murionLog) << "First start of" << currentProductName() << ": default profiles written";
}

// The first "Profile %d" that names no profile file, no on-board profile and no listed file.
QString freeProfileName(const MouseSettings& s, const QStringList& listed) {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Profile %1").arg(n);
        const bool taken =
            fileExists(profileFilePath(name)) || listed.contains(name) ||
            std::find(s.profileNames.begin(), s.profileNames.end(), name) != s.profileNames.end();
        if (!taken)
            return name;
    }
}

// Two on-board profiles with one name would be written into one file: each later one gets a
// name of its own with a copy of the shared file. True when a name changed.
bool separateRepeatedNames(MouseSettings& s) {
    QStringList listed;
    bool listChanged = false, named = false;
    for (int i = 1; i < kProfileCount; ++i) {
        const auto earlier = s.profileNames.begin() + i;
        if (std::find(s.profileNames.begin(), earlier, s.profileNames[i]) == earlier)
            continue;
        if (!named)
            listed = loadSavedProfileList(kSavedProfileSlots);
        const QString shared = s.profileNames[i];
        const QString fresh = freeProfileName(s, listed);
        const QString source = profileFilePath(shared);
        if (copySettingsFile(source, profileFilePath(fresh), false) != FileOperation::Done)
            saveProfileFile(s.profiles[i], fresh);
        s.profileNames[i] = fresh;
        qCDebug(murionLog) << "Profile" << i + 1 << "shared the file" << shared << ": now" << fresh;
        if (listed.size() < kSavedProfileSlots) {
            listed.append(fresh);
            listChanged = true;
        }
        named = true;
    }
    if (listChanged)
        saveSavedProfileList(listed);
    return named;
}

}  // namespace

void loadStartSettings(MouseSettings* settings) {
    if (!settings)
        return;
    MouseSettings& s = *settings;
    const QString product = productConfigPath();
    if (!product.isEmpty() && !fileExists(product)) {
        firstStart(s);
        return;
    }
    loadAllSettings(&s);
    if (product.isEmpty())
        return;
    bool named = false;
    for (int i = 0; i < kProfileCount; ++i) {
        if (!s.profileNames[i].isEmpty())
            continue;
        s.profileNames[i] = defaultProfileName(i);
        if (fileExists(profileFilePath(s.profileNames[i]))) {
            loadProfileFile(&s.profiles[i], s.profileNames[i]);
        } else {
            setModelDefaultProfile(&s.profiles[i], i);
            saveProfileFile(s.profiles[i], s.profileNames[i]);
        }
        named = true;
    }
    if (separateRepeatedNames(s))
        named = true;
    if (named)
        saveProfileNames(s);
}

void adoptDesktopPointerSpeed(MouseProfile& profile, int desktopSpeed) {
    if (desktopSpeed >= 1 && desktopSpeed <= 20)
        profile.mousespeed = static_cast<std::uint8_t>(desktopSpeed);
}
