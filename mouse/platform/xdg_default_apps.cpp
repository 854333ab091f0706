#include "mouse/platform/xdg_default_apps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

namespace xdg {
namespace {

QString home() {
    return QDir::homePath();
}

QStringList absoluteFolders(const QByteArray& list) {
    QStringList folders;
    for (const QString& entry : QString::fromLocal8Bit(list).split(QLatin1Char(':'))) {
        if (!entry.isEmpty() && QDir::isAbsolutePath(entry))
            folders << QDir::cleanPath(entry);
    }
    return folders;
}

QString absoluteOr(const char* variable, const QString& fallback) {
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

QStringList foldersOf(const char* homeVariable, const QString& homeFallback,
                      const char* dirsVariable, const QStringList& dirsFallback) {
    QStringList folders{absoluteOr(homeVariable, homeFallback)};
    QStringList dirs = absoluteFolders(qgetenv(dirsVariable));
    if (dirs.isEmpty())
        dirs = dirsFallback;
    folders << dirs;
    return folders;
}

QStringList currentDesktops() {
    QStringList desktops;
    for (const QString& name : QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                   .split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!name.contains(QLatin1Char('/')))
            desktops << name.toLower();
    }
    return desktops;
}

QString decodeEscapes(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar e = value[++i];
        if (e == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (e == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(e);
    }
    return out;
}

// Calls `entry` with (group, key, raw value) for every entry of the key file, in file order.
void readKeyFile(const QString& file,
                 const std::function<void(const QString&, const QString&, const QString&)>& entry) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString group;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        entry(group, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

// The desktop ids of a list value ("a.desktop;b.desktop;").
QStringList idsOf(const QString& value) {
    QStringList ids;
    for (const QString& id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            ids << trimmed;
    }
    return ids;
}

bool plainDesktopId(const QString& id) {
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
           !id.startsWith(QLatin1Char('.')) && !id.contains(QChar(0));
}

// The file of the id below `folder`, where each '-' of the id may also stand for a sub-folder.
QString findBelow(const QString& folder, const QString& rest) {
    const QString direct = folder + QLatin1Char('/') + rest;
    if (QFileInfo(direct).isFile())
        return direct;
    for (int dash = rest.indexOf(QLatin1Char('-')); dash > 0;
         dash = rest.indexOf(QLatin1Char('-'), dash + 1)) {
        const QString sub = folder + QLatin1Char('/') + rest.left(dash);
        if (QFileInfo(sub).isDir()) {
            const QString found = findBelow(sub, rest.mid(dash + 1));
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

bool tryExecPresent(const QString& file) {
    const QString program = desktopEntryValue(file, QStringLiteral("TryExec"));
    if (program.isEmpty())
        return true;
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The ids that a group of the mimeapps.list files names for the type, in the order of the files.
QStringList associations(const QString& group, const QString& mimeType) {
    QStringList ids;
    for (const QString& file : mimeappsListFiles()) {
        readKeyFile(file, [&](const QString& g, const QString& key, const QString& value) {
            if (g == group && key == mimeType)
                ids << idsOf(value);
        });
    }
    return ids;
}

}  // namespace

QStringList configFolders() {
    return foldersOf("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"), "XDG_CONFIG_DIRS",
                     {QStringLiteral("/etc/xdg")});
}

QStringList dataFolders() {
    return foldersOf("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                     {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList mimeappsListFiles() {
    QStringList folders = configFolders();
    for (const QString& data : dataFolders())
        folders << data + QStringLiteral("/applications");
    const QStringList desktops = currentDesktops();
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QString desktopEntryFile(const QString& desktopId) {
    if (!plainDesktopId(desktopId))
        return {};
    for (const QString& data : dataFolders()) {
        const QString file = findBelow(data + QStringLiteral("/applications"), desktopId);
        if (file.isEmpty())
            continue;
        if (desktopEntryValue(file, QStringLiteral("Hidden")) == QLatin1String("true") ||
            !tryExecPresent(file))
            return {};
        return file;
    }
    return {};
}

QString defaultApplication(const QString& mimeType) {
    if (mimeType.isEmpty())
        return {};
    for (const QString& id : associations(QStringLiteral("Default Applications"), mimeType)) {
        if (!desktopEntryFile(id).isEmpty())
            return id;
    }
    const QStringList removed = associations(QStringLiteral("Removed Associations"), mimeType);
    QStringList candidates = associations(QStringLiteral("Added Associations"), mimeType);
    for (const QString& data : dataFolders()) {
        readKeyFile(data + QStringLiteral("/applications/mimeinfo.cache"),
                    [&](const QString& g, const QString& key, const QString& value) {
                        if (g == QLatin1String("MIME Cache") && key == mimeType)
                            candidates << idsOf(value);
                    });
    }
    for (const QString& id : candidates) {
        if (!removed.contains(id) && !desktopEntryFile(id).isEmpty())
            return id;
    }
    return {};
}

QString desktopEntryValue(const QString& file, const QString& key) {
    QString result;
    bool found = false;
    readKeyFile(file, [&](const QString& group, const QString& k, const QString& value) {
        if (!found && group == QLatin1String("Desktop Entry") && k == key) {
            result = decodeEscapes(value);
            found = true;
        }
    });
    return result;
}

}  // namespace xdg
