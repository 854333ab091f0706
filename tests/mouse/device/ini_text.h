// Reads an INI file's text as it lies on disk, without QSettings, so that tests can check the
// exact keys and values the program wrote.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <map>
#include <string>

using IniSection = std::map<std::string, std::string>;
using IniText = std::map<std::string, IniSection>;

inline IniText readIniText(const QString& path) {
    IniText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    std::string section;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).toStdString();
            result[section];
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        result[section][line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
    }
    return result;
}

// Writes a file as another program would, creating its folder. Each write gets a modification
// time of its own: Qt's settings cache takes a file of unchanged size and time as unchanged,
// and a test may rewrite a file twice within one millisecond.
inline void writeFileText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(text);
    file.flush();
    static int writes = 0;
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600).addMSecs(++writes),
                     QFileDevice::FileModificationTime);
}
