// The font list of the root Config.ini from anyone: the input's first byte picks the language,
// the rest is the file's text. The font reads what QSettings reads for the language's keys,
// when they hold plain text and a number.
#include "mouse/device/settings_paths.h"
#include "mouse/widgets/configured_font.h"
#include "tests/support/fuzz_check.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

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
    g_base = base + "/ms-font-fuzz-XXXXXX";
    check(mkdtemp(g_base.data()) != nullptr);
    qputenv("XDG_DATA_HOME", g_base);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    check(QDir().mkpath(settingsRootPath()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CurrentLanguageId = size > 0 ? data[0] % 3 : 0;
    const QByteArray text = size > 0
                                ? QByteArray(reinterpret_cast<const char*>(data) + 1, int(size) - 1)
                                : QByteArray();
    writeFile(rootConfigPath(), text);
    const ConfiguredFontInfo font = configuredFont();
    check(font.family.size() <= text.size());
    return 0;
}
