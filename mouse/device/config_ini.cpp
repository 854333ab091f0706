#include "mouse/device/config_ini.h"

#include "mouse/device/profile_file.h"
#include "mouse/device/root_config.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>
#include <limits>
#include <optional>

using namespace settings_ini;

namespace {

const QString kProfileIdKey = QStringLiteral("Config/ProfileID");
const QString kAngleValueKey = QStringLiteral("Config/AngleValue");
const QString kLiftHighKey = QStringLiteral("Config/LiftHigh");
const QString kCountKey = QStringLiteral("Config/Count");
const QString kSavedListCountKey = QStringLiteral("PROFILE_LIST/Count");

QString profileNameKey(int number) {
    return QStringLiteral("Config/Profile%1").arg(number);
}

QString savedListKey(int position) {
    return QStringLiteral("PROFILE_LIST/%1").arg(position);
}

// What each key of a product's Config.ini holds: the profile names, and numbers.
qsettings_text::ValueKind productValueKind(const QString& key) {
    using qsettings_text::ValueKind;
    for (int n = 1; n <= kProfileCount; ++n) {
        if (key == profileNameKey(n))
            return ValueKind::Text;
    }
    if (key == kProfileIdKey || key == kAngleValueKey || key == kLiftHighKey || key == kCountKey ||
        key == kSavedListCountKey)
        return ValueKind::Number;
    if (key.startsWith(QLatin1String("PROFILE_LIST/")))
        return ValueKind::Text;
    return ValueKind::Unknown;
}

void writeProfileNames(QSettings& file, const MouseSettings& settings) {
    for (int n = 1; n <= kProfileCount; ++n)
        file.setValue(profileNameKey(n), settings.profileNames[n - 1]);
}

}  // namespace

void saveLanguageId(int language) {
    SettingsFile root(rootConfigPath(), rootConfigValueKind, SettingsFile::Access::Write);
    root.settings().setValue(QStringLiteral("Config/LangID"), language);
    flush(root);
    rootConfigWritten();
}

int loadLanguageId() {
    return toInt32(rootConfigValues(rootConfigPath(), rootConfigValueKind)
                       ->value(QStringLiteral("Config/LangID")));
}

void saveCurrentProductName(const QString& name) {
    SettingsFile root(rootConfigPath(), rootConfigValueKind, SettingsFile::Access::Write);
    root.settings().setValue(QStringLiteral("Config/CurrentProductName"), name);
    flush(root);
    rootConfigWritten();
}

int macroListCount() {
    int count = 0;
    for (const QString& name : macroListSlots())
        count += name.isEmpty() ? 0 : 1;
    return count;
}

std::array<QString, kMacroListSlots> macroListSlots() {
    const std::shared_ptr<const RootConfigValues> root =
        rootConfigValues(rootConfigPath(), rootConfigValueKind);
    std::array<QString, kMacroListSlots> names;
    for (int slot = 0; slot < kMacroListSlots; ++slot)
        names[size_t(slot)] = toText(root->value(QStringLiteral("MACRO_LIST/%1").arg(slot)));
    return names;
}

void saveMacroListSlot(int slot, const QString& name) {
    if (slot < 0 || slot >= kMacroListSlots)
        return;
    SettingsFile root(rootConfigPath(), rootConfigValueKind, SettingsFile::Access::Write);
    root.settings().setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), name);
    flush(root);
    rootConfigWritten();
}

void saveCurrentProfileId(int index) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    SettingsFile product(path, productValueKind, SettingsFile::Access::Write);
    product.settings().setValue(kProfileIdKey, index);
    flush(product);
}

void saveProfileNames(MouseSettings settings) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    SettingsFile product(path, productValueKind, SettingsFile::Access::Write);
    product.settings().setValue(kProfileIdKey, int(settings.ProfileID));
    product.settings().setValue(kCountKey, int(settings.Count));
    writeProfileNames(product.settings(), settings);
    flush(product);
}

void seedSavedProfileList(const MouseSettings& settings) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    SettingsFile product(path, productValueKind, SettingsFile::Access::Write);
    if (readInteger(product.settings(), kSavedListCountKey) > 0)
        return;
    product.settings().setValue(kSavedListCountKey, kProfileCount);
    for (int i = 0; i < kProfileCount; ++i)
        product.settings().setValue(savedListKey(i + 1), settings.profileNames[i]);
    flush(product);
}

QStringList loadSavedProfileList(int limit) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return {};
    const SettingsFile product(path, productValueKind);
    const std::int64_t stored = readInteger(product.settings(), kSavedListCountKey);
    if (stored > std::numeric_limits<int>::max()) {
        qCDebug(murionLog) << "The saved-profile list's count" << stored
                           << "is out of range; the list is empty";
        return {};
    }
    const int count = int(std::max<std::int64_t>(stored, 0));
    if (count > limit)
        qCDebug(murionLog) << "The saved-profile list holds" << count << "names; the first" << limit
                           << "are used";
    QStringList names;
    for (int i = 1; i <= std::min(count, limit); ++i)
        names.append(readText(product.settings(), savedListKey(i)));
    return names;
}

void saveSavedProfileList(const QStringList& names) {
    const QString path = productConfigPath();
    if (path.isEmpty())
        return;
    SettingsFile product(path, productValueKind, SettingsFile::Access::Write);
    product.settings().setValue(kSavedListCountKey, int(names.size()));
    for (int i = 1; i <= names.size(); ++i) {
        product.settings().setValue(savedListKey(i), names[i - 1]);
        qCDebug(murionLog) << savedListKey(i) << names[i - 1];
    }
    flush(product);
}

void saveAllSettings(MouseSettings settings) {
    const ProductFolder folder = currentProductFolder();
    const QString path = productConfigPath(folder);
    if (path.isEmpty())
        return;
    SettingsFile productFile(path, productValueKind, SettingsFile::Access::Write);
    QSettings& product = productFile.settings();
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
    flush(productFile);
}

void loadAllSettings(MouseSettings* settings) {
    if (!settings)
        return;
    MouseSettings& s = *settings;
    // A refused product name reads as a missing product file.
    const ProductFolder folder = currentProductFolder();
    std::optional<SettingsFile> product;
    if (const QString path = productConfigPath(folder); !path.isEmpty())
        product.emplace(path, productValueKind);
    const auto byte = [&](const QString& key) -> std::uint8_t {
        return product ? readByte(product->settings(), key) : 0;
    };
    s.ProfileID = byte(kProfileIdKey);
    s.AngleValue = byte(kAngleValueKey);
    s.LiftHigh = byte(kLiftHighKey);
    s.Count = byte(kCountKey);
    for (int n = 1; n <= kProfileCount; ++n) {
        s.profileNames[n - 1] =
            product ? readText(product->settings(), profileNameKey(n)) : QString();
        loadProfile(0, &s.profiles[n - 1], profileFilePath(folder, s.profileNames[n - 1]));
    }
}
