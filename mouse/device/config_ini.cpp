#include "mouse/device/config_ini.h"

#include "mouse/device/profile_file.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

#include <QSettings>

#include <optional>

using namespace settings_ini;

namespace {

const QString kProfileIdKey = QStringLiteral("Config/ProfileID");
const QString kAngleValueKey = QStringLiteral("Config/AngleValue");
const QString kLiftHighKey = QStringLiteral("Config/LiftHigh");
const QString kCountKey = QStringLiteral("Config/Count");

QString profileNameKey(int number) {
    return QStringLiteral("Config/Profile%1").arg(number);
}

void writeProfileNames(QSettings& file, const MouseSettings& settings) {
    for (int n = 1; n <= kProfileCount; ++n)
        file.setValue(profileNameKey(n), settings.profileNames[n - 1]);
}

}  // namespace

void saveLanguageId(int language) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    root.setValue(QStringLiteral("Config/LangID"), language);
    flush(root);
}

int loadLanguageId() {
    const QSettings root(rootConfigPath(), QSettings::IniFormat);
    return readInt32(root, QStringLiteral("Config/LangID"));
}

void saveCurrentProductName(const QString& name) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    root.setValue(QStringLiteral("Config/CurrentProductName"), name);
    flush(root);
}

int macroListCount() {
    const QSettings root(rootConfigPath(), QSettings::IniFormat);
    int count = 0;
    for (int slot = 0; slot < kMacroListSlots; ++slot) {
        if (!readText(root, QStringLiteral("MACRO_LIST/%1").arg(slot)).isEmpty())
            ++count;
    }
    return count;
}

void saveCurrentProfileId(int index) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    QSettings product(path, QSettings::IniFormat);
    product.setValue(kProfileIdKey, index);
    flush(product);
}

void saveProfileNames(MouseSettings settings) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    QSettings product(path, QSettings::IniFormat);
    product.setValue(kProfileIdKey, int(settings.ProfileID));
    product.setValue(kCountKey, int(settings.Count));
    writeProfileNames(product, settings);
    flush(product);
}

void saveAllSettings(MouseSettings settings) {
    const ProductFolder folder = currentProductFolder();
    const QString path = productConfigPath(folder);
    if (path.isEmpty())
        return;
    QSettings product(path, QSettings::IniFormat);
    product.setValue(kProfileIdKey, int(settings.ProfileID));
    product.setValue(kAngleValueKey, int(settings.AngleValue));
    product.setValue(kLiftHighKey, int(settings.LiftHigh));
    product.setValue(kCountKey, int(settings.Count));
    std::vector<std::pair<const MouseProfile*, QString>> profiles;
    for (int n = 1; n <= kProfileCount; ++n) {
        product.setValue(profileNameKey(n), settings.profileNames[n - 1]);
        profiles.emplace_back(&settings.profiles[n - 1],
                              profileFilePath(folder, settings.profileNames[n - 1]));
    }
    saveProfiles(profiles);
    flush(product);
}

void loadAllSettings(MouseSettings* settings) {
    if (!settings)
        return;
    MouseSettings& s = *settings;
    // A refused product name reads as a missing product file.
    const ProductFolder folder = currentProductFolder();
    std::optional<QSettings> product;
    if (const QString path = productConfigPath(folder); !path.isEmpty())
        product.emplace(path, QSettings::IniFormat);
    const auto byte = [&](const QString& key) -> std::uint8_t {
        return product ? readByte(*product, key) : 0;
    };
    s.ProfileID = byte(kProfileIdKey);
    s.AngleValue = byte(kAngleValueKey);
    s.LiftHigh = byte(kLiftHighKey);
    s.Count = byte(kCountKey);
    for (int n = 1; n <= kProfileCount; ++n) {
        s.profileNames[n - 1] = product ? readText(*product, profileNameKey(n)) : QString();
        loadProfile(0, &s.profiles[n - 1], profileFilePath(folder, s.profileNames[n - 1]));
    }
}
