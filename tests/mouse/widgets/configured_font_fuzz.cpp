// The font list of the root Config.ini from anyone: the input's first byte picks the language,
// the rest is the file's text. The font reads what QSettings reads for the language's keys,
// when they hold plain text and a number.
#include "mouse/device/settings_paths.h"
#include "mouse/widgets/configured_font.h"
#include "tests/support/fuzz_files.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>

namespace {}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("XDG_DATA_HOME", makeFuzzFolder("ms-font-fuzz"));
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
    writeFuzzFile(rootConfigPath(), text);
    const ConfiguredFontInfo font = configuredFont();
    check(font.family.size() <= text.size());
    return 0;
}
