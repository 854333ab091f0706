// The root Config.ini, a product's Config.ini and a macro file from anyone: the input holds
// the three texts (split at the first two 0xFF 0x00 pairs). Every reader holds on them and
// keeps its bounds; a file the screen passes reads as plain QSettings reads it; a write
// through the screen (which makes QSettings decode every section) neither crashes nor loses
// the keys it did not refuse.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/qsettings_screen.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray part(const QByteArray& all, int index) {
    const QByteArray separator("\xFF\x00", 2);
    int from = 0;
    for (int i = 0; i < index; ++i) {
        const int at = all.indexOf(separator, from);
        if (at < 0)
            return {};
        from = at + 2;
    }
    const int end = all.indexOf(separator, from);
    return all.mid(from, end < 0 ? -1 : end - from);
}

QByteArray g_base;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const QByteArray base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
    g_base = base + "/ms-config-fuzz-XXXXXX";
    check(mkdtemp(g_base.data()) != nullptr);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A settings folder of its own for each input: QSettings keeps what it read of a path
    // and reads it again only when the file's size or time (in ms) changed.
    static int run = 0;
    const QString home = QString::fromLatin1(g_base) + QStringLiteral("/%1").arg(run++);
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    QDir().mkpath(settingsRootPath() + QStringLiteral("/FUZZ/Profile"));
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    const QByteArray all(reinterpret_cast<const char*>(data), int(size));
    const QString root = rootConfigPath();
    const QByteArray rootText = "[Config]\nCurrentProductName=FUZZ\n" + part(all, 0);
    writeFile(root, rootText);
    writeFile(settingsRootPath() + QStringLiteral("/FUZZ/Config.ini"), part(all, 1));
    writeFile(settingsRootPath() + QStringLiteral("/MacroDB/M.MSMACRO"), part(all, 2));

    const QString product = currentProductName();
    loadLanguageId();
    const int macros = macroListCount();
    check(macros >= 0 && macros <= kMacroListSlots);
    LoadMouseList();
    check(MouseDeviceTable.count <= kMaxDeviceRows);
    MouseSettings settings;
    loadAllSettings(&settings);
    check(readMacroFile(QStringLiteral("M")).size() <= size_t(kMacroBlockEvents));

    // A root file the screen passes reads as QSettings reads it.
    if (qsettings_text::screenIniText(rootText, rootConfigValueKind).empty()) {
        const QSettings plain(root, QSettings::IniFormat);
        check(product ==
              settings_ini::readText(plain, QStringLiteral("Config/CurrentProductName")));
    }
    // A write decodes every section of the file: it must hold, and keep what was not refused.
    saveLanguageId(7);
    check(loadLanguageId() == 7);
    check(qsettings_text::screenIniText(
              [&] {
                  QFile file(root);
                  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
              }(),
              rootConfigValueKind)
              .empty());
    QDir(home).removeRecursively();
    return 0;
}
