#pragma once

// The font of the current language, from FONT_LIST of the root Config.ini. The file's values
// (root_config.h) are asked for at every call, so a language switch or an edited file shows at
// the next repaint. GUI thread only.

#include <QFont>
#include <QString>

// The current language: 0 English, 1 simplified Chinese, 2 traditional Chinese.
extern int CurrentLanguageId;

struct ConfiguredFontInfo {
    QString family;          // "FONT_LIST/FONT_<language>"; empty when missing
    unsigned pixelSize = 0;  // "FONT_LIST/FONT_SIZE_<language>"; 0 when missing
};

// The family and unscaled pixel size for `CurrentLanguageId`.
ConfiguredFontInfo configuredFont();

// QFont(family) with the pixel size `pixelSize` when it is at least 1; a smaller size keeps the
// font's default size (as QFont ignores it).
QFont fontWithPixelSize(const QString& family, int pixelSize);
