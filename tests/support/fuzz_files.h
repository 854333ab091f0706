#pragma once

// The files of a libFuzzer target that feeds its inputs to readers of settings files.

#include "tests/support/fuzz_check.h"
#include "tests/support/fuzz_folder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdint>

// A new folder of the target's own (fuzz_folder.h), removed when the run ends.
inline QByteArray makeFuzzFolder(const char* name) {
    return QByteArray::fromStdString(makeFuzzFolderPath(name));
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
