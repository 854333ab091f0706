#include "mouse/widgets/configured_font.h"

#include "mouse/device/root_config.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

int CurrentLanguageId = 0;

ConfiguredFontInfo configuredFont() {
    const std::shared_ptr<const RootConfigValues> root =
        rootConfigValues(rootConfigPath(), rootConfigValueKind);
    ConfiguredFontInfo font;
    font.family = settings_ini::toText(
        root->value(QStringLiteral("FONT_LIST/FONT_%1").arg(CurrentLanguageId)));
    font.pixelSize = settings_ini::toUInt32(
        root->value(QStringLiteral("FONT_LIST/FONT_SIZE_%1").arg(CurrentLanguageId)));
    return font;
}

QFont fontWithPixelSize(const QString& family, int pixelSize) {
    QFont font(family);
    if (pixelSize >= 1)
        font.setPixelSize(pixelSize);
    return font;
}
