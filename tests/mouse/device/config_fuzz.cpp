// The root Config.ini, a product's Config.ini and a macro file from anyone: the input holds
// the three texts (split at the first two 0xFF 0x00 pairs). The screen's refused lines of each
// text lie in it and leave none refused behind them. On one input in 32, every reader holds
// on the files and keeps its bounds; a file the screen passes reads as plain QSettings reads
// it; a write through the screen (which makes QSettings decode every section, one in eight of
// these) neither crashes nor loses the keys it did not refuse.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/qsettings_screen.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/fuzz_files.h"
#include "tests/support/fuzz_sample.h"
#include "tests/support/mouse/screen_fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdint>

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("XDG_DATA_HOME", makeFuzzFolder("ms-config-fuzz"));
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    check(QDir().mkpath(settingsRootPath() + QStringLiteral("/FUZZ/Profile")));
    check(QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray all(reinterpret_cast<const char*>(data), int(size));
    const QByteArray rootText = "[Config]\nCurrentProductName=FUZZ\n" + part(all, 0);
    checkScreen(rootText, rootConfigValueKind);
    checkScreen(part(all, 1), anyValueKind);
    checkScreen(part(all, 2), anyValueKind);
    // The readers of the files cost some fifty times the screen, which is most of what they run
    // of this program's own code: one input in 32 goes through them.
    const std::uint64_t hash = fuzzInputHash(data, size);
    if (hash % 32 != 0)
        return 0;
    const QString root = rootConfigPath();
    writeFuzzFile(root, rootText);
    writeFuzzFile(settingsRootPath() + QStringLiteral("/FUZZ/Config.ini"), part(all, 1));
    writeFuzzFile(settingsRootPath() + QStringLiteral("/MacroDB/M.MSMACRO"), part(all, 2));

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
    // It costs as much as the reads before it: one in eight of these inputs writes.
    if ((hash >> 8) % 8 != 0)
        return 0;
    saveLanguageId(7);
    check(loadLanguageId() == 7);
    check(qsettings_text::screenIniText(
              [&] {
                  QFile file(root);
                  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
              }(),
              rootConfigValueKind)
              .empty());
    return 0;
}
