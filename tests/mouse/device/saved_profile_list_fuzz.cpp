// The saved-profile list of a product's Config.ini from anyone: the input is the file's text.
// The list holds at most the names asked for; a list written back reads back the same.
#include "mouse/device/config_ini.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/fuzz_check.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kLimit = 10;  // the main window's saved-profile slots
QByteArray g_base;

// Writes the text with a modification time of its own: QSettings reads a file again only when
// its size or time changed, and two inputs of one size may come within a millisecond.
void writeFile(const QString& path, const QByteArray& text) {
    static qint64 tick = 0;
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    check(file.setFileTime(QDateTime::fromMSecsSinceEpoch(++tick * 1000),
                           QFileDevice::FileModificationTime));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const QByteArray base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
    g_base = base + "/ms-saved-list-fuzz-XXXXXX";
    check(mkdtemp(g_base.data()) != nullptr);
    qputenv("XDG_DATA_HOME", g_base);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    check(QDir().mkpath(settingsRootPath() + QStringLiteral("/FUZZ/Profile")));
    writeFile(rootConfigPath(), "[Config]\nCurrentProductName=FUZZ\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = productConfigPath();
    check(!path.isEmpty());
    writeFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QStringList names = loadSavedProfileList(kLimit);
    check(names.size() <= kLimit);
    // A write goes through QSettings and costs many reads: one input in eight writes.
    if (size == 0 || data[0] % 8 != 1)
        return 0;
    saveSavedProfileList(names);
    check(loadSavedProfileList(kLimit) == names);
    return 0;
}
