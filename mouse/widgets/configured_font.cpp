#include "mouse/widgets/configured_font.h"

#include "mouse/device/root_config.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

int CurrentLanguageId = 0;

ConfiguredFontInfo configuredFont() {
    // The keys are looked up once per reading of the file and language; the values object kept
    // here is the one they were looked up in.
    static std::shared_ptr<const RootConfigValues> keptRoot;
    static int keptLanguage = 0;
    static ConfiguredFontInfo kept;
    std::shared_ptr<const RootConfigValues> root =
        rootConfigValues(rootConfigPath(), rootConfigValueKind);
    if (root == keptRoot && CurrentLanguageId == keptLanguage)
        return kept;
    kept.family = settings_ini::toText(
        root->value(QStringLiteral("FONT_LIST/FONT_%1").arg(CurrentLanguageId)));
    kept.pixelSize = settings_ini::toUInt32(
        root->value(QStringLiteral("FONT_LIST/FONT_SIZE_%1").arg(CurrentLanguageId)));
    keptRoot = std::move(root);
    keptLanguage = CurrentLanguageId;
    return kept;
}

QFont fontWithPixelSize(const QString& family, int pixelSize) {
    QFont font(family);
    if (pixelSize >= 1)
        font.setPixelSize(pixelSize);
    return font;
}
