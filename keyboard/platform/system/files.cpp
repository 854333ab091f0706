#include "keyboard/platform/system/files.h"

#include "keyboard/platform/system/format.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<unsigned> g_tempCounter{0};
std::atomic<WriteFaultHook> g_writeFault{nullptr};

bool Fault(WriteStep step) {
    WriteFaultHook hook = g_writeFault.load();
    int error = hook != nullptr ? hook(step) : 0;
    if (error != 0)
        errno = error;
    return error != 0;
}

std::string Native(std::u16string_view path) {
    return Utf16ToUtf8(path);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::u16string EnvironmentFolder(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return Utf8ToUtf16(value);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return Utf8ToUtf16(std::string(home) + homeRelative);
}

}  // namespace

std::u16string ModuleFileName() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return Utf8ToUtf16(std::string_view(buffer, static_cast<size_t>(n)));
}

PathParts SplitPath(std::u16string_view path) {
    PathParts parts;
    size_t slash = path.find_last_of(u"/\\");
    std::u16string_view file = path;
    if (slash != std::u16string_view::npos) {
        parts.dir = std::u16string(path.substr(0, slash + 1));
        file = path.substr(slash + 1);
    }
    size_t dot = file.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) {
        parts.name = std::u16string(file);
    } else {
        parts.name = std::u16string(file.substr(0, dot));
        parts.ext = std::u16string(file.substr(dot));
    }
    return parts;
}

std::u16string NativeRelativePath(std::u16string_view relative) {
    std::u16string out(relative);
    for (char16_t& c : out) {
        if (c == u'\\')
            c = u'/';
    }
    return out;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view relative) {
    std::u16string out(folder);
    if (!out.empty() && out.back() != u'/')
        out.push_back(u'/');
    out += NativeRelativePath(relative);
    return out;
}

std::u16string LocalAppDataFolder(bool create) {
    std::u16string folder = EnvironmentFolder("XDG_DATA_HOME", "/.local/share");
    if (folder.empty())
        return {};
    if (create && !CreateFolderTree(folder))
        return {};
    return folder;
}

std::u16string ConfigFolder() {
    return EnvironmentFolder("XDG_CONFIG_HOME", "/.config");
}

bool FileExists(std::u16string_view path) {
    struct stat st;
    return ::stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(std::u16string_view path) {
    struct stat st;
    return ::stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(std::u16string_view path) {
    if (::mkdir(Native(path).c_str(), 0700) == 0)
        return true;
    return errno == EEXIST && FolderExists(path);
}

bool CreateFolderTree(std::u16string_view path) {
    if (path.empty())
        return false;
    if (FolderExists(path))
        return true;
    std::u16string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == u'/')
        trimmed.remove_suffix(1);
    size_t slash = trimmed.rfind(u'/');
    if (slash != std::u16string_view::npos && slash > 0 &&
        !CreateFolderTree(trimmed.substr(0, slash)))
        return false;
    return CreateFolder(trimmed);
}

bool StampOfFile(std::u16string_view path, FileStamp* stamp) {
    struct stat st;
    if (::stat(Native(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp->device = static_cast<uint64_t>(st.st_dev);
    stamp->inode = static_cast<uint64_t>(st.st_ino);
    stamp->size = static_cast<uint64_t>(st.st_size);
    stamp->modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp->changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool ReadFileBytes(std::u16string_view path, std::vector<uint8_t>& bytes, ReadFailure& failure) {
    bytes.clear();
    failure = ReadFailure::None;
    const std::string native = Native(path);
    auto fail = [&failure](ReadFailure why, int error) {
        failure = why;
        errno = error;
        return false;
    };
    auto openFailure = [](int error) {
        return error == ENOENT || error == ENOTDIR ? ReadFailure::Missing : ReadFailure::Failed;
    };
    // Checked before the open as well, so that no device or FIFO is ever opened.
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return fail(openFailure(errno), errno);
    if (!S_ISREG(st.st_mode))
        return fail(ReadFailure::NotAFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(openFailure(errno), errno);
    auto closeAndFail = [&](ReadFailure why, int error) {
        ::close(fd);
        bytes.clear();
        return fail(why, error);
    };
    if (::fstat(fd, &st) != 0)
        return closeAndFail(ReadFailure::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return closeAndFail(ReadFailure::NotAFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxReadFileSize)
        return closeAndFail(ReadFailure::TooLarge, EFBIG);
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return closeAndFail(ReadFailure::Failed, errno);
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<size_t>(n) > kMaxReadFileSize)  // grew while read
            return closeAndFail(ReadFailure::TooLarge, EFBIG);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

bool ReadFileBytes(std::u16string_view path, std::vector<uint8_t>& bytes, bool* missing) {
    ReadFailure failure;
    bool ok = ReadFileBytes(path, bytes, failure);
    if (missing != nullptr)
        *missing = failure == ReadFailure::Missing;
    return ok;
}

namespace {

const char kTempMarker[] = ".tmp.";

// The process id in a temporary's name ".<base>.tmp.<pid>.<n>", or 0 when the name is none.
pid_t TemporaryOwner(std::string_view entry, std::string_view base) {
    const std::string prefix = "." + std::string(base) + kTempMarker;
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix)
        return 0;
    entry.remove_prefix(prefix.size());
    size_t dot = entry.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9 || dot + 1 == entry.size())
        return 0;
    for (size_t i = 0; i < entry.size(); ++i) {
        if (i != dot && (entry[i] < '0' || entry[i] > '9'))
            return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(entry.substr(0, dot))));
}

// Removes the temporaries of `base` in `folder` whose writer has died: its process is gone
// and nobody holds the lock that a writer keeps on its temporary until the rename.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const pid_t self = ::getpid();
    while (struct dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name, base);
        if (owner <= 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        int fd = ::openat(::dirfd(dir), entry->d_name,
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) &&
            ::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void FlushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);  // best effort: the rename has happened either way
    ::close(fd);
}

// The identity of what is at a path: a rename over it gives it another.
struct TargetIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const TargetIdentity&) const = default;
};

TargetIdentity IdentityOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return TargetIdentity{true, st.st_dev, st.st_ino};
}

}  // namespace

struct StagedFileWrite::Pending {
    std::string target;
    std::string folder;
    std::string temp;
    int fd = -1;
    TargetIdentity identity;
    std::thread flusher;
    int flushError = 0;  // errno of the flush; read once the flusher has ended
};

StagedFileWrite::StagedFileWrite() = default;

StagedFileWrite::~StagedFileWrite() {
    Abandon();
}

void StagedFileWrite::Abandon() {
    if (!pending_)
        return;
    if (pending_->flusher.joinable())
        pending_->flusher.join();
    ::unlink(pending_->temp.c_str());
    ::close(pending_->fd);
    pending_.reset();
}

bool StagedFileWrite::Start(std::u16string_view path, const uint8_t* data, size_t size,
                            bool flushInBackground) {
    Abandon();
    const auto fail = [this] {
        startError_ = errno;
        return false;
    };
    std::string target = Native(path);
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::realpath(target.c_str(), resolved) != nullptr)
        target = resolved;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Only a regular file is replaced: never a folder, FIFO, device node or socket (a link to
    // one included), which a rename would put a regular file in place of.
    if (exists && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return fail();
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) {
        errno = EISDIR;
        return fail();
    }
    RemoveStaleTemporaries(folder, base);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (slash == std::string::npos ? "" : folder) + "." + base + kTempMarker +
               std::to_string(::getpid()) + "." + std::to_string(g_tempCounter.fetch_add(1));
        fd = Fault(WriteStep::CreateTemporary)
                 ? -1
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail();
    // Held until the temporary is renamed: a locked temporary is never taken for stale.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    if (Fault(WriteStep::Write) || !WriteAll(fd, data, size)) {
        const int error = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = error;
        return fail();
    }
    auto pending = std::make_unique<Pending>();
    pending->target = target;
    pending->folder = folder;
    pending->temp = temp;
    pending->fd = fd;
    pending->identity = exists ? TargetIdentity{true, st.st_dev, st.st_ino} : TargetIdentity{};
    Pending* p = pending.get();
    pending_ = std::move(pending);
    startError_ = 0;
    const auto flush = [p] { p->flushError = ::fsync(p->fd) == 0 ? 0 : errno; };
    if (Fault(WriteStep::Flush)) {
        p->flushError = errno;
    } else if (flushInBackground) {
        try {
            p->flusher = std::thread(flush);
        } catch (const std::system_error&) {
            flush();  // no thread to be had: the flush is done here
        }
    } else {
        flush();
    }
    return true;
}

bool StagedFileWrite::Finish() {
    if (!pending_) {
        errno = startError_ != 0 ? startError_ : EINVAL;
        return false;
    }
    Pending& p = *pending_;
    if (p.flusher.joinable())
        p.flusher.join();
    int error = p.flushError;
    if (error == 0 && IdentityOf(p.target) != p.identity) {
        // Another write replaced the target meanwhile: it came later and stays.
        Abandon();
        return true;
    }
    if (error == 0 && (Fault(WriteStep::Rename) || ::rename(p.temp.c_str(), p.target.c_str()) != 0))
        error = errno;
    if (error != 0) {
        Abandon();
        startError_ = error;
        errno = error;
        return false;
    }
    ::close(p.fd);
    const std::string folder = p.folder;
    pending_.reset();
    FlushFolder(folder);
    return true;
}

bool WriteFileAtomically(std::u16string_view path, const uint8_t* data, size_t size) {
    StagedFileWrite write;
    return write.Start(path, data, size, false) && write.Finish();
}

bool CopyFileContents(std::u16string_view source, std::u16string_view target, bool failIfExists) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(source, bytes))
        return false;
    if (failIfExists && (FileExists(target) || FolderExists(target)))
        return false;
    return WriteFileAtomically(target, bytes.data(), bytes.size());
}

void SetWriteFaultHookForTesting(WriteFaultHook hook) {
    g_writeFault.store(hook);
}
