#include "mouse/device/settings_files.h"

#include "mouse/device/file_guard.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/file_lock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

FileOperation failed(const char* what, const QString& path) {
    qCDebug(murionLog).nospace() << "Could not " << what << " " << path << " ("
                                 << std::strerror(errno) << ")";
    return FileOperation::Failed;
}

// What stands at the path, links followed: Done for a regular file.
FileOperation classify(const QString& path, struct stat* st) {
    if (::stat(native(path).constData(), st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileOperation::Missing : FileOperation::Failed;
    return S_ISREG(st->st_mode) ? FileOperation::Done : FileOperation::NotRegularFile;
}

// The bytes of the regular file at `source`, at most kMaxSettingsFileBytes.
FileOperation readSource(const QString& source, QByteArray& data) {
    struct stat st;
    const FileOperation what = classify(source, &st);
    if (what != FileOperation::Done)
        return what;
    if (st.st_size > kMaxSettingsFileBytes)
        return FileOperation::TooLarge;
    switch (file_guard::readRegularFile(source, data)) {
        case file_guard::ReadResult::Read:
            return data.size() > kMaxSettingsFileBytes ? FileOperation::TooLarge
                                                       : FileOperation::Done;
        case file_guard::ReadResult::Missing:
            return FileOperation::Missing;
        case file_guard::ReadResult::NotRegularFile:
            return FileOperation::NotRegularFile;
        case file_guard::ReadResult::TooLarge:
            return FileOperation::TooLarge;
        case file_guard::ReadResult::Failed:
            break;
    }
    return failed("read", source);
}

FileOperation copyFile(const QString& source, const QString& target, bool replace, bool makeFolder,
                       bool ownerOnly) {
    struct stat sourceStat;
    if (const FileOperation what = classify(source, &sourceStat); what != FileOperation::Done)
        return what;
    struct stat targetStat;
    const FileOperation atTarget = classify(target, &targetStat);
    if (atTarget == FileOperation::NotRegularFile)
        return FileOperation::NotRegularFile;
    if (atTarget == FileOperation::Done) {
        if (!replace)
            return FileOperation::Exists;
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return FileOperation::Done;
    }
    QByteArray data;
    if (const FileOperation read = readSource(source, data); read != FileOperation::Done)
        return read;
    if (makeFolder && !QDir().mkpath(QFileInfo(file_guard::writeTarget(target)).absolutePath()))
        return failed("make the folder of", target);
    FileLock lock(target);
    if (lock.lock()) {
        file_guard::clearAbandonedLock(target);
        file_guard::removeLeftTemporaries(target);
    }
    // Looked at again under the lock: another writer may have made the target meanwhile.
    if (const FileOperation now = classify(target, &targetStat);
        now == FileOperation::NotRegularFile || (now == FileOperation::Done && !replace))
        return now == FileOperation::Done ? FileOperation::Exists : now;
    QByteArray why;
    if (!file_guard::replaceFile(target, data, &why)) {
        qCDebug(murionLog).nospace() << "Could not write " << target << " (" << why << ")";
        return FileOperation::Failed;
    }
    if (ownerOnly && !QFile::setPermissions(file_guard::writeTarget(target),
                                            QFile::ReadOwner | QFile::WriteOwner))
        return failed("set the permissions of", target);
    return FileOperation::Done;
}

}  // namespace

FileOperation copySettingsFile(const QString& source, const QString& target, bool replace,
                               bool makeFolder) {
    return copyFile(source, target, replace, makeFolder, false);
}

FileOperation installSettingsFile(const QString& source, const QString& target) {
    return copyFile(source, target, false, true, true);
}

FileOperation renameSettingsFile(const QString& from, const QString& to) {
    struct stat st;
    if (const FileOperation what = classify(from, &st); what != FileOperation::Done)
        return what;
    FileLock lock(from);
    lock.lock();
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return FileOperation::Done;
    if (errno == EEXIST)
        return FileOperation::Exists;
    if (errno != EINVAL)
        return failed("rename", from);
    // A file system without RENAME_NOREPLACE.
    if (::lstat(native(to).constData(), &st) == 0)
        return FileOperation::Exists;
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        return failed("rename", from);
    return FileOperation::Done;
}

FileOperation removeSettingsFile(const QString& path) {
    struct stat st;
    struct stat link;
    if (::lstat(native(path).constData(), &link) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileOperation::Missing : FileOperation::Failed;
    // A dangling link is removed as the link it is.
    const FileOperation what = classify(path, &st);
    if (what == FileOperation::NotRegularFile ||
        (what == FileOperation::Missing && !S_ISLNK(link.st_mode)))
        return FileOperation::NotRegularFile;
    FileLock lock(path);
    lock.lock();
    if (::unlink(native(path).constData()) != 0)
        return failed("remove", path);
    return FileOperation::Done;
}
