#include "keyboard/platform/system/named_mutex.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/user_runtime_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

NamedMutexResult NamedMutex::TryCreate(std::u16string_view name, std::u16string_view folder) {
    Close();
    if (name.empty() || name.front() == u'.' || name.find(u'/') != std::u16string_view::npos)
        return NamedMutexResult::Failed;
    const std::u16string base = folder.empty() ? UserRuntimeFolder() : std::u16string(folder);
    if (base.empty())
        return NamedMutexResult::Failed;
    const std::string path = Utf16ToUtf8(base) + "/" + Utf16ToUtf8(name) + ".lock";
    // O_NOFOLLOW: a link planted in the folder cannot redirect the lock file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return NamedMutexResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? NamedMutexResult::Exists : NamedMutexResult::Failed;
    }
    fd_ = fd;
    return NamedMutexResult::Created;
}

void NamedMutex::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
