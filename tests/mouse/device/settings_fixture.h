// Shared set-up of the settings tests: the temporary settings root of the running test.
#pragma once

#include "mouse/device/config_ini.h"
#include "mouse/device/settings_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Every file below the folder, as paths relative to it, sorted.
inline QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The current product's folder, created with its Profile folder.
inline QString makeProductFolder(const QString& product) {
    saveCurrentProductName(product);
    const QString folder = settingsRootPath() + QLatin1Char('/') + product;
    QDir().mkpath(folder + QStringLiteral("/Profile"));
    return folder;
}
