#include "mouse/widgets/configured_font.h"

#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

#include <QSettings>

int CurrentLanguageId = 0;

ConfiguredFontInfo configuredFont() {
    const settings_ini::SettingsFile screened(rootConfigPath(), rootConfigValueKind);
    const QSettings& root = screened.settings();
    ConfiguredFontInfo font;
    font.family =
        settings_ini::readText(root, QStringLiteral("FONT_LIST/FONT_%1").arg(CurrentLanguageId));
    font.pixelSize = settings_ini::readUInt32(
        root, QStringLiteral("FONT_LIST/FONT_SIZE_%1").arg(CurrentLanguageId));
    return font;
}

QFont fontWithPixelSize(const QString& family, int pixelSize) {
    QFont font(family);
    if (pixelSize >= 1)
        font.setPixelSize(pixelSize);
    return font;
}
