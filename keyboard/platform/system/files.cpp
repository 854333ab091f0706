#include "keyboard/platform/system/files.h"

#include "keyboard/platform/system/format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::atomic<unsigned> g_tempCounter{0};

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

bool ReadFileBytes(std::u16string_view path, std::vector<uint8_t>& bytes, bool* missing) {
    bytes.clear();
    if (missing != nullptr)
        *missing = false;
    int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing != nullptr)
            *missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomically(std::u16string_view path, const uint8_t* data, size_t size,
                         bool inPlaceWhenNoTemp) {
    std::string target = Native(path);
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::realpath(target.c_str(), resolved) != nullptr)
        target = resolved;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" +
               std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (!inPlaceWhenNoTemp)
            return false;
        int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (direct < 0)
            return false;
        bool ok = WriteAll(direct, data, size);
        return ::close(direct) == 0 && ok;
    }
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    bool ok = WriteAll(fd, data, size);
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool CopyFileContents(std::u16string_view source, std::u16string_view target, bool failIfExists) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(source, bytes))
        return false;
    if (failIfExists && (FileExists(target) || FolderExists(target)))
        return false;
    return WriteFileAtomically(target, bytes.data(), bytes.size());
}
