#include "mouse/device/file_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace file_guard {

namespace {

// Reads what remains of an open file into `data`, at most one byte beyond kMaxFileBytes; false
// on a read error.
bool readAll(int fd, QByteArray& data) {
    char chunk[16384];
    while (data.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        data.append(chunk, int(n));
    }
    return true;
}

const char kTemporaryMark[] = ".murion~";

// A temporary of this program for `base`, or "<base>.XXXXXX" with six letters and digits as
// QSaveFile names its temporaries. Of those, a suffix of lower-case letters only is a word a
// person may have chosen ("backup"), and is left alone.
bool isTemporaryName(const QByteArray& entry, const QByteArray& base) {
    if (entry.startsWith(base + kTemporaryMark))
        return true;
    if (entry.size() != base.size() + 7 || !entry.startsWith(base) || entry[base.size()] != '.')
        return false;
    bool onlyLower = true;
    for (int i = base.size() + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        const bool lower = c >= 'a' && c <= 'z';
        if (!lower && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
        onlyLower = onlyLower && lower;
    }
    return !onlyLower;
}

}  // namespace

bool isOtherThanRegularFile(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

ReadResult readRegularFile(const QString& path, QByteArray& data) {
    data.clear();
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    if (!S_ISREG(st.st_mode))
        return ReadResult::NotRegularFile;
    if (st.st_size > kMaxFileBytes)
        return ReadResult::TooLarge;
    // Non-blocking, and checked again once open: the file may have changed in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0)
        result = ReadResult::Failed;
    else if (!S_ISREG(st.st_mode))
        result = ReadResult::NotRegularFile;
    else if (!readAll(fd, data))
        result = ReadResult::Failed;
    else if (data.size() > kMaxFileBytes)
        result = ReadResult::TooLarge;
    ::close(fd);
    if (result != ReadResult::Read)
        data.clear();
    return result;
}

namespace {

// Removes the lock file at `name` when no process holds it. A live holder locks the file (flock)
// right after creating it: one younger than the window may be a holder between the two.
void removeWhenUnheld(const QByteArray& name) {
    constexpr auto kCreationWindow = std::chrono::milliseconds(20);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return;
        struct stat held;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const auto modified = std::chrono::seconds(held.st_mtim.tv_sec) +
                                  std::chrono::nanoseconds(held.st_mtim.tv_nsec);
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const auto age = now - modified;
            if (age >= std::chrono::nanoseconds(0) && age < kCreationWindow && attempt == 0) {
                ::close(fd);
                std::this_thread::sleep_for(kCreationWindow - age);
                continue;  // look again: a live holder has locked it by now
            }
            struct stat named;
            if (::lstat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino)
                ::unlink(name.constData());
        }
        ::close(fd);
        return;
    }
}

}  // namespace

void clearAbandonedLock(const QString& path) {
    const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
    removeWhenUnheld(lockName + ".rmlock");
    removeWhenUnheld(lockName);
}

QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QString temporaryPath(const QString& path) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = path + QLatin1String(kTemporaryMark);
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return name;
}

int nameLimit(const QString& folder) {
    QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(dir).isDir() && dir != QDir::rootPath())
        dir = QFileInfo(dir).absolutePath();
    const long limit = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(std::min<long>(limit, 1 << 20)) : 255;
}

namespace {

// The process's umask, read without changing it (umask(2) would, for every thread).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

bool writeAll(int fd, const QByteArray& data) {
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool replaceFile(const QString& path, const QByteArray& data, QByteArray* why) {
    const auto fail = [why](const char* reason) {
        if (why)
            *why = reason ? QByteArray(reason) : QByteArray(std::strerror(errno));
        return false;
    };
    const QByteArray target = QFile::encodeName(writeTarget(path));
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return fail("not a regular file");
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(temporaryPath(QFile::decodeName(target)));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0600);
        if (fd < 0 && errno != EEXIST)
            return fail(nullptr);
    }
    if (fd < 0)
        return fail(nullptr);
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~currentUmask();
    const bool written = writeAll(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        errno = written ? errno : writeError;
        return fail(nullptr);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        errno = renameError;
        return fail(nullptr);
    }
    return true;
}

void removeLeftTemporaries(const QString& path) {
    const QFileInfo target(QFileInfo(writeTarget(path)).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray base = QFile::encodeName(target.fileName());
    if (base.isEmpty())
        return;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const struct dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (isTemporaryName(QByteArray(entry->d_name), base) &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace file_guard
