#pragma once

// The files of a libFuzzer target that feeds its inputs to readers of settings files.

#include "tests/support/fuzz_check.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>

// A new folder of the target's own (name: its prefix) in memory (/dev/shm) where there is
// one, else in /tmp.
inline QByteArray makeFuzzFolder(const char* name) {
    const QByteArray base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
    QByteArray folder = base + '/' + name + "-XXXXXX";
    check(mkdtemp(folder.data()) != nullptr);
    return folder;
}

// Writes the text with a modification time of its own: QSettings reads a file again only when
// its size or time changed, and two inputs of one size may come within a millisecond.
inline void writeFuzzFile(const QString& path, const QByteArray& text) {
    static qint64 tick = 0;
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(text) == text.size());
    check(file.setFileTime(QDateTime::fromMSecsSinceEpoch(++tick * 1000),
                           QFileDevice::FileModificationTime));
}
