#include "mouse/platform/file_lock.h"

#include "mouse/platform/runtime_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::FileLock(const QString& path) {
    const QString runtime = userRuntimeFolder();
    if (runtime.isEmpty())
        return;
    const QFileInfo info(path);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(info.absolutePath()) : canonical;
    const QByteArray key = QFile::encodeName(folder + QLatin1Char('/') + info.fileName());
    folder_ = QFile::encodeName(runtime + QStringLiteral("/murion-file-locks"));
    lockFile_ = folder_ + '/' +
                QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32) +
                ".lock";
}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock() {
    if (fd_ >= 0)
        return true;
    if (lockFile_.isEmpty()) {
        error_ = ENOENT;
        return false;
    }
    if (::mkdir(folder_.constData(), 0700) != 0 && errno != EEXIST) {
        error_ = errno;
        return false;
    }
    for (;;) {
        // O_NONBLOCK: a FIFO planted at the path is not waited on; it is refused below.
        const int fd =
            ::open(lockFile_.constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
        if (fd < 0) {
            error_ = errno;
            return false;
        }
        struct stat held;
        const bool stated = ::fstat(fd, &held) == 0;
        if (!stated || !S_ISREG(held.st_mode)) {
            error_ = stated ? EINVAL : errno;
            ::close(fd);
            return false;
        }
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int taken;
        while ((taken = ::fcntl(fd, F_OFD_SETLKW, &whole)) != 0 && errno == EINTR) {
        }
        if (taken != 0) {
            error_ = errno;
            ::close(fd);
            return false;
        }
        // A lock file removed or replaced while this one waited excludes no one: take the one
        // at the path now.
        struct stat named;
        const int why = ::lstat(lockFile_.constData(), &named) == 0 ? 0 : errno;
        if (why == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            fd_ = fd;
            error_ = 0;
            return true;
        }
        ::close(fd);
        if (why != 0 && why != ENOENT) {
            error_ = why;
            return false;
        }
    }
}

void FileLock::unlock() {
    // Closing the only descriptor of the open file description drops its lock.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

QString FileLock::lockFilePath() const {
    return QFile::decodeName(lockFile_);
}
