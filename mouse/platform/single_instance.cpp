#include "mouse/platform/single_instance.h"

#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// "<cache folder>/murion-runtime", made a folder of this user's own that only the user may
// enter; empty when that cannot be had (a file, a link or someone else's folder in its place).
QString ownRuntimeFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString folder = cache + QStringLiteral("/murion-runtime");
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

}  // namespace

LockFileInstanceGuard::LockFileInstanceGuard(const QString& name) {
    // Without a runtime folder of the session, not Qt's fallback under /tmp, where another
    // user may take the name first.
    const QString folder = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                               ? ownRuntimeFolder()
                               : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
