#include "keyboard/platform/system/user_runtime_folder.h"

#include "keyboard/platform/system/format.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

namespace {

// $XDG_CACHE_HOME when absolute, else $HOME/.cache, made (with its parents) when missing; ""
// when there is none.
std::string CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string path;
    if (xdg && xdg[0] == '/') {
        path = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return {};
        path = std::string(home) + "/.cache";
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return {};
        if (slash == std::string::npos)
            break;
    }
    return path;
}

}  // namespace

std::u16string UserRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        std::string path(xdg);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (IsPrivateFolder(path))
            return Utf8ToUtf16(path);
    }
    // A folder of the user's own, not one under /tmp that another user can make first.
    const std::string cache = CacheFolder();
    if (cache.empty())
        return {};
    const std::string own = cache + "/klavion-runtime";
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A link planted there, or a folder open to others, is never used.
    return IsPrivateFolder(own) ? Utf8ToUtf16(own) : std::u16string();
}
