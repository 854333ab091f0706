#include "mouse/ui/start_settings.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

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
    if (named)
        saveProfileNames(s);
}

void adoptDesktopPointerSpeed(MouseProfile& profile, int desktopSpeed) {
    if (desktopSpeed >= 1 && desktopSpeed <= 20)
        profile.mousespeed = static_cast<std::uint8_t>(desktopSpeed);
}
