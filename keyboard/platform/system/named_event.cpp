#include "keyboard/platform/system/named_event.h"

#include "keyboard/platform/system/format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <semaphore.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of a new event's file: a process-shared semaphore of value 0, as sem_open writes.
struct EventFileBytes {
    EventFileBytes() {
        std::memset(&sem, 0, sizeof sem);
        ok = ::sem_init(&sem, 1, 0) == 0;
    }
    sem_t sem;
    bool ok = false;
};

// Makes the event file of systemName, written whole before its name appears, so that an
// opener never meets a short file; this process keeps nothing of it open. 0 when made; EEXIST
// when the name exists; another errno when this system cannot make it so (sem_open can).
int MakeEventFile(const std::string& file) {
    static const EventFileBytes bytes;
    if (!bytes.ok)
        return ENOTSUP;
    const int fd = ::open("/dev/shm", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int result = 0;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (::write(fd, &bytes.sem, sizeof bytes.sem) != static_cast<ssize_t>(sizeof bytes.sem))
        result = errno ? errno : EIO;
    else if (::linkat(AT_FDCWD, path, AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) != 0)
        result = errno;
    ::close(fd);
    return result;
}

// Where the system keeps a named semaphore: "/dev/shm/sem.<name without its '/'>".
std::string SemaphoreFile(const std::string& systemName) {
    return "/dev/shm/sem." + systemName.substr(1);
}

// Takes out of files (by inode) those that the process of /proc entry pid maps. A process
// whose maps cannot be read is another user's, or one of this user's that hides itself (as
// key agents do): no program of ours.
void DropMappedBy(const char* pid, std::map<ino_t, std::string>* files) {
    std::ifstream maps(std::string("/proc/") + pid + "/maps");
    if (!maps)
        return;
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset device inode path
        const size_t path = line.find("/dev/shm/sem.");
        if (path == std::string::npos)
            continue;
        std::istringstream fields(line);
        std::string address, perms, offset, device;
        unsigned long long inode = 0;
        if (!(fields >> address >> perms >> offset >> device >> inode))
            continue;
        auto it = files->find(static_cast<ino_t>(inode));
        if (it != files->end() && line.compare(path, std::string::npos, it->second) == 0)
            files->erase(it);
    }
}

}  // namespace

std::string NamedEvent::SystemName(std::u16string_view name) {
    std::string out = "/" + Utf16ToUtf8(name);
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i] == '/')
            out[i] = '_';
    }
    static const std::string user = ".u" + std::to_string(::geteuid());
    return out + user;
}

bool NamedEvent::Create(std::u16string_view name) {
    Close();
    if (name.empty())
        return false;
    std::string systemName = SystemName(name);
    // A new event needs only its file: nothing here sets or waits on it, and a file made
    // directly costs a third of sem_open's system calls and no mapping.
    const int made = MakeEventFile(SemaphoreFile(systemName));
    sem_t* sem = SEM_FAILED;
    bool created = made == 0;
    if (made == EEXIST) {
        sem = sem_open(systemName.c_str(), 0);
    } else if (made == ENOTSUP || made == EOPNOTSUPP || made == EISDIR || made == ENOENT) {
        // No unnamed files here, or no /proc to name one by.
        sem = sem_open(systemName.c_str(), O_CREAT | O_EXCL, 0600, 0);
        created = sem != SEM_FAILED;
        if (!created && errno == EEXIST)
            sem = sem_open(systemName.c_str(), 0);
    }
    if (!created && sem == SEM_FAILED)
        return false;
    handle_ = sem == SEM_FAILED ? nullptr : sem;
    systemName_ = std::move(systemName);
    created_ = created;
    return true;
}

void NamedEvent::Close() {
    if (!IsOpen())
        return;
    if (handle_ != nullptr)
        sem_close(static_cast<sem_t*>(handle_));
    if (created_)
        sem_unlink(systemName_.c_str());
    handle_ = nullptr;
    systemName_.clear();
    created_ = false;
}

int NamedEvent::RemoveUnheld(const std::vector<std::u16string>& names) {
    // The existing files of the names that are this user's, by inode.
    std::map<ino_t, std::string> files;
    std::map<ino_t, std::string> systemNames;
    for (const std::u16string& name : names) {
        if (name.empty())
            continue;
        const std::string systemName = SystemName(name);
        const std::string file = SemaphoreFile(systemName);
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        files[st.st_ino] = file;
        systemNames[st.st_ino] = systemName;
    }
    if (files.empty())
        return 0;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        DropMappedBy(entry->d_name, &files);
        if (files.empty())
            break;
    }
    ::closedir(proc);
    int removed = 0;
    for (const auto& [inode, file] : files) {
        if (::sem_unlink(systemNames[inode].c_str()) == 0)
            ++removed;
    }
    return removed;
}
