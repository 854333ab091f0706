// The saved-profile list of a product's Config.ini from anyone: the input is the file's text.
// The list holds at most the names asked for; a list written back reads back the same.
#include "mouse/device/config_ini.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/fuzz_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdint>

namespace {

constexpr int kLimit = 10;  // the main window's saved-profile slots

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("XDG_DATA_HOME", makeFuzzFolder("ms-saved-list-fuzz"));
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    check(QDir().mkpath(settingsRootPath() + QStringLiteral("/FUZZ/Profile")));
    writeFuzzFile(rootConfigPath(), "[Config]\nCurrentProductName=FUZZ\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = productConfigPath();
    check(!path.isEmpty());
    writeFuzzFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QStringList names = loadSavedProfileList(kLimit);
    check(names.size() <= kLimit);
    // A write goes through QSettings and costs many reads: one input in eight writes.
    if (size == 0 || data[0] % 8 != 1)
        return 0;
    saveSavedProfileList(names);
    check(loadSavedProfileList(kLimit) == names);
    return 0;
}
