#pragma once

// The values of the root Config.ini, read once and kept: the file is read again only when what
// lies at its path is no longer what was read (another file, size or time) and after each of the
// program's own writes of it. A file changed within the grain of file times of a read is read
// again at the next call, unless that read was the first of the start or the first after the
// program's own write. A refused value (settings_ini::SettingsFile) is therefore logged once per
// reading of the file. Any thread.

#include "mouse/device/qsettings_screen.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class RootConfigValues {
public:
    explicit RootConfigValues(QHash<QString, QVariant> values) : values_(std::move(values)) {}
    // As QSettings::value gives it; invalid when missing.
    QVariant value(const QString& key) const { return values_.value(key); }
    bool contains(const QString& key) const { return values_.contains(key); }

private:
    QHash<QString, QVariant> values_;
};

// The values of the root Config.ini at `path` (settings_paths.h: rootConfigPath), screened with
// `kindOf` (rootConfigValueKind), as they are now; the same object until the file changes.
std::shared_ptr<const RootConfigValues> rootConfigValues(const QString& path,
                                                         qsettings_text::ValueKindOf kindOf);

// To be called after every write of the root Config.ini by this program: the next
// `rootConfigValues` reads the file again.
void rootConfigWritten();
