#include "mouse/ui/languages.h"

#include "mouse/widgets/program_folder.h"

namespace {

struct LanguageRow {
    const char* name;  // UTF-8
    const char* file;  // below the program folder
};

constexpr LanguageRow kLanguages[kLanguageCount] = {
    {"English", "/lang/en.qm"},
    {"简体中文", "/lang/sc.qm"},
    {"繁體中文", "/lang/tc.qm"},
};

}  // namespace

bool isLanguageIndex(int language) {
    return language >= 0 && language < kLanguageCount;
}

QString languageName(int language) {
    return isLanguageIndex(language) ? QString::fromUtf8(kLanguages[language].name) : QString();
}

QString languageFilePath(int language) {
    if (!isLanguageIndex(language))
        return QString();
    return applicationFolderPath() + QLatin1String(kLanguages[language].file);
}
