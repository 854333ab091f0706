#pragma once

// The XDG default applications: which desktop entry handles a MIME type or URL scheme
// ("x-scheme-handler/mailto"), from the mimeapps.list files of the XDG configuration and data
// folders, the associations and the mimeinfo.cache files, and the values of desktop entries.
// Every call reads the files anew. Any thread.

#include <QString>
#include <QStringList>

namespace xdg {

// $XDG_CONFIG_HOME (default ~/.config), then $XDG_CONFIG_DIRS (default /etc/xdg); relative
// entries are left out.
QStringList configFolders();
// $XDG_DATA_HOME (default ~/.local/share), then $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share); relative entries are left out.
QStringList dataFolders();

// The mimeapps.list files in the order they are consulted: per configuration folder, then per
// data folder's "applications", the desktop-specific lists ($XDG_CURRENT_DESKTOP, lower case,
// "<desktop>-mimeapps.list") before the general one. Existing or not.
QStringList mimeappsListFiles();

// The file of an installed desktop entry ("org.example.Mail.desktop", possibly standing for
// "org/example/Mail.desktop" in an applications folder); empty when there is none, when the
// first one found is Hidden or its TryExec program is missing, or when the id is not a plain
// name ending in ".desktop".
QString desktopEntryFile(const QString& desktopId);

// The desktop id of the default application of the type: the first installed entry of its
// "Default Applications" in the mimeapps.list files, else of its "Added Associations", else of
// the mimeinfo.cache files; entries that a "Removed Associations" group names are skipped for
// the last two. Empty when none is installed.
QString defaultApplication(const QString& mimeType);

// The value of `key` in the "Desktop Entry" group of the file, its escapes (\s \n \t \r \\)
// decoded; empty when the file or the key is missing.
QString desktopEntryValue(const QString& file, const QString& key);

}  // namespace xdg
