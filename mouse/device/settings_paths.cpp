#include "mouse/device/settings_paths.h"

#include "mouse/device/file_guard.h"
#include "mouse/device/root_config.h"
#include "mouse/device/settings_ini.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>

QString settingsRootPath() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The parent is taken by name, so the root stays the same before and after the data
    // folder is first created.
    QString parent = location;
    if (!location.isEmpty() && QDir(location).path() != QDir::rootPath())
        parent = QDir::cleanPath(location + QStringLiteral("/.."));
    if (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    return parent + QStringLiteral("/ZARVEX Gaming Mouse");
}

QString rootConfigPath() {
    return settingsRootPath() + QStringLiteral("/Config.ini");
}

qsettings_text::ValueKind rootConfigValueKind(const QString& key) {
    using qsettings_text::ValueKind;
    if (key == QLatin1String("Config/LangID"))
        return ValueKind::Number;
    if (key == QLatin1String("Config/CurrentProductName"))
        return ValueKind::Text;
    if (key.startsWith(QLatin1String("MACRO_LIST/")))
        return ValueKind::Text;
    if (key.startsWith(QLatin1String("Mouse_List/PRODUCT_NAME_")))
        return ValueKind::Text;
    if (key.startsWith(QLatin1String("Mouse_List/")))
        return ValueKind::Number;
    if (key.startsWith(QLatin1String("FONT_LIST/FONT_SIZE_")))
        return ValueKind::Number;
    if (key.startsWith(QLatin1String("FONT_LIST/FONT_")))
        return ValueKind::Text;
    return ValueKind::Unknown;
}

namespace {
std::atomic<int> g_productNameReads{0};
}  // namespace

QString currentProductName() {
    g_productNameReads.fetch_add(1, std::memory_order_relaxed);
    return settings_ini::toText(rootConfigValues(rootConfigPath(), rootConfigValueKind)
                                    ->value(QStringLiteral("Config/CurrentProductName")));
}

int productNameReads() {
    return g_productNameReads.load(std::memory_order_relaxed);
}

bool fileExists(const QString& path) {
    return QFileInfo::exists(path);
}

bool isSafeFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

namespace {

bool checkName(const QString& name, const char* what) {
    if (isSafeFileName(name))
        return true;
    qCDebug(murionLog).nospace() << "Refused " << what << " name " << name
                                 << ": not a plain file name";
    return false;
}

}  // namespace

bool profileNameFits(const QString& name) {
    const QString path = profileFilePath(name);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return QFile::encodeName(info.fileName()).size() + file_guard::kTemporaryNameBytes <=
           file_guard::nameLimit(info.absolutePath());
}

QString productFolderPath(const QString& product) {
    if (!checkName(product, "product"))
        return {};
    return settingsRootPath() + QLatin1Char('/') + product;
}

ProductFolder currentProductFolder() {
    ProductFolder folder;
    folder.product = currentProductName();
    folder.path = productFolderPath(folder.product);
    return folder;
}

QString productConfigPath(const ProductFolder& folder) {
    return folder.path.isEmpty() ? QString() : folder.path + QStringLiteral("/Config.ini");
}

QString profileFilePath(const ProductFolder& folder, const QString& name) {
    if (!checkName(name, "profile"))
        return {};
    return folder.path.isEmpty()
               ? QString()
               : folder.path + QStringLiteral("/Profile/") + name + QStringLiteral(".prof");
}

QString defaultProfileFilePath(const ProductFolder& folder) {
    return folder.path.isEmpty() ? QString()
                                 : folder.path + QStringLiteral("/Profile/DefaultProfile.prof");
}

QString productConfigPath() {
    return productConfigPath(currentProductFolder());
}

QString profileFilePath(const QString& name) {
    if (!checkName(name, "profile"))
        return {};
    return profileFilePath(currentProductFolder(), name);
}

QString defaultProfileFilePath() {
    return defaultProfileFilePath(currentProductFolder());
}

QString macroFilePath(const QString& name) {
    if (!checkName(name, "macro"))
        return {};
    return settingsRootPath() + QStringLiteral("/MacroDB/") + name + QStringLiteral(".MSMACRO");
}
