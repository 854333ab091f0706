#pragma once

// The program's three languages: 0 English, 1 simplified Chinese, 2 traditional Chinese, each
// with the name its menu action shows (never translated), its translation file under the
// program folder and Qt's own catalogue of the language (the texts of Qt's dialogs and boxes).

#include <QString>

inline constexpr int kLanguageCount = 3;

// True for 0, 1 and 2.
bool isLanguageIndex(int language);
// "English", "简体中文", "繁體中文"; empty outside 0..2.
QString languageName(int language);
// The program folder + "/lang/en.qm", "/lang/sc.qm" or "/lang/tc.qm"; empty outside 0..2.
QString languageFilePath(int language);
// Qt's catalogue of the language in Qt's translations folder (QLibraryInfo): qtbase_zh_CN.qm
// or qtbase_zh_TW.qm; empty for English (Qt's own texts) and outside 0..2.
QString qtTranslationFilePath(int language);
