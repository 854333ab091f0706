#include "mouse/ui/languages.h"

#include "mouse/widgets/program_folder.h"

#include <QLibraryInfo>

namespace {

struct LanguageRow {
    const char* name;  // UTF-8
    const char* file;  // below the program folder
    const char* qt;    // in Qt's translations folder; null for Qt's own English
};

constexpr LanguageRow kLanguages[kLanguageCount] = {
    {"English", "/lang/en.qm", nullptr},
    {"简体中文", "/lang/sc.qm", "/qtbase_zh_CN.qm"},
    {"繁體中文", "/lang/tc.qm", "/qtbase_zh_TW.qm"},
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

QString qtTranslationFilePath(int language) {
    if (!isLanguageIndex(language) || !kLanguages[language].qt)
        return QString();
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
           QLatin1String(kLanguages[language].qt);
}
