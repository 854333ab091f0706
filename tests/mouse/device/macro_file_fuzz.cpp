// Macro files from anyone: the input is a macro file's text. The editor's reader holds its
// bounds (no more events than Count, nor than the file's keys can describe, none for a negative
// Count) and agrees with the button senders' reader on every event both take.
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/fuzz_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("XDG_DATA_HOME", makeFuzzFolder("ms-macro-fuzz"));
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    check(QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A name of its own for each input: QSettings keeps what it read of a path and reads it
    // again only when the file's size or time (in ms) changed.
    static unsigned run = 0;
    const QString name = QStringLiteral("M%1").arg(run++);
    const QString path = macroFilePath(name);
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const MacroFileContents contents = readMacroFileContents(name);
    // An event takes three keys, each of a name and a line end at least.
    check(contents.events.size() <= size / 6 + 1);
    if (contents.count < 0)
        check(contents.events.empty());
    else
        check(std::int64_t(contents.events.size()) <= contents.count);
    const std::vector<MacroEvent> sent = readMacroFile(name);
    check(sent.size() <= size_t(kMacroBlockEvents));
    const size_t both = std::min(sent.size(), contents.events.size());
    check(std::equal(sent.begin(), sent.begin() + std::ptrdiff_t(both), contents.events.begin()));
    QFile::remove(path);
    return 0;
}
