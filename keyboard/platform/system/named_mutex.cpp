#include "keyboard/platform/system/named_mutex.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/user_runtime_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file of name in folder (the user runtime folder when empty); "" for a name that
// would leave the folder, or without a folder.
std::string LockPath(std::u16string_view name, std::u16string_view folder) {
    if (name.empty() || name.front() == u'.' || name.find(u'/') != std::u16string_view::npos)
        return {};
    const std::u16string base = folder.empty() ? UserRuntimeFolder() : std::u16string(folder);
    if (base.empty())
        return {};
    return Utf16ToUtf8(base) + "/" + Utf16ToUtf8(name) + ".lock";
}

// The process id written in the lock file at fd; 0 when there is none yet.
uint32_t ReadHolder(int fd) {
    char text[16] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    unsigned long id = 0;
    for (ssize_t i = 0; i < n && text[i] != '\n'; ++i) {
        if (text[i] < '0' || text[i] > '9' || id > 0xFFFFFFFFul / 10)
            return 0;
        id = id * 10 + static_cast<unsigned long>(text[i] - '0');
    }
    return id <= 0xFFFFFFFFul ? static_cast<uint32_t>(id) : 0;
}

}  // namespace

NamedMutexResult NamedMutex::TryCreate(std::u16string_view name, std::u16string_view folder) {
    Close();
    const std::string path = LockPath(name, folder);
    if (path.empty())
        return NamedMutexResult::Failed;
    // O_NOFOLLOW: a link planted in the folder cannot redirect the lock file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return NamedMutexResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? NamedMutexResult::Exists : NamedMutexResult::Failed;
    }
    // The holder's id, for a later start to find it by: written over the last holder's, then
    // cut to its length, so that a reader never sees an empty or mixed line. The lock is held
    // all the same when that fails; only the holder cannot be told then.
    const std::string id = std::to_string(::getpid()) + "\n";
    const bool written = ::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size()) &&
                         ::ftruncate(fd, static_cast<off_t>(id.size())) == 0;
    static_cast<void>(written);
    fd_ = fd;
    return NamedMutexResult::Created;
}

uint32_t NamedMutex::HolderProcessId(std::u16string_view name, std::u16string_view folder) {
    const std::string path = LockPath(name, folder);
    if (path.empty())
        return 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st;
    uint32_t holder = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        holder = ReadHolder(fd);
    ::close(fd);
    return holder;
}

void NamedMutex::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
