// Shared set-up of the widget tests: solid-colour pictures and the root Config.ini fonts in the
// test's own settings root.
#pragma once

#include "mouse/device/settings_paths.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// A picture of one colour in the settings root's folder; returns its path.
inline QString solidPicture(const QString& name, const QColor& colour, QSize size = {40, 20}) {
    QDir().mkpath(settingsRootPath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = settingsRootPath() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path));
    return path;
}

// FONT_LIST entry of a language.
inline void writeFont(int language, const QString& family, unsigned size) {
    QDir().mkpath(settingsRootPath());
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    root.setValue(QStringLiteral("FONT_LIST/FONT_%1").arg(language), family);
    root.setValue(QStringLiteral("FONT_LIST/FONT_SIZE_%1").arg(language), size);
    root.sync();
}

// The colour at the widget's centre as it paints itself.
inline QColor centreColour(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScaleFactor(1.0);
        CurrentLanguageId = 0;
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
    }
    void TearDown() override {
        SetScaleFactor(1.0);
        CurrentLanguageId = 0;
    }
};
