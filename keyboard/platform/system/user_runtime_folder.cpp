#include "keyboard/platform/system/user_runtime_folder.h"

#include "keyboard/platform/system/format.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::u16string UserRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        std::string path(xdg);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (IsPrivateFolder(path))
            return Utf8ToUtf16(path);
    }
    const std::string own = "/tmp/klavion-" + std::to_string(::getuid());
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder that another user made first, or a link planted there, is never used.
    return IsPrivateFolder(own) ? Utf8ToUtf16(own) : std::u16string();
}
