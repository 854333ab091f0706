#include "mouse/platform/single_instance.h"

#include "mouse/platform/debug_log.h"
#include "mouse/platform/runtime_folder.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LockFileInstanceGuard::LockFileInstanceGuard(const QString& name) {
    const QString folder = userRuntimeFolder();
    if (!folder.isEmpty())
        path_ = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

LockFileInstanceGuard::~LockFileInstanceGuard() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool LockFileInstanceGuard::acquire() {
    if (fd_ >= 0)
        return true;
    if (path_.isEmpty()) {
        qCDebug(murionLog) << "No per-user runtime folder for the single-instance lock";
        return false;
    }
    // O_NOFOLLOW: a link planted in a shared fallback folder cannot redirect the lock file.
    const QByteArray file = QFile::encodeName(path_);
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCDebug(murionLog).nospace()
            << "Cannot open the lock file " << path_ << ": " << std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            qCDebug(murionLog).nospace() << "Cannot lock " << path_ << ": " << std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}
