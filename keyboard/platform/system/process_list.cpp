#include "keyboard/platform/system/process_list.h"

#include "keyboard/platform/system/format.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadFirstArgument(const std::string& procDir) {
    const int fd = ::open((procDir + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0)
        return {};
    return std::string(buffer, strnlen(buffer, static_cast<size_t>(n)));
}

}  // namespace

std::u16string ProcessExeName(uint32_t processId) {
    const std::string dir = "/proc/" + std::to_string(processId);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::getuid())
        return {};
    char target[4096];
    const ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    std::string name;
    if (n > 0) {
        name = BaseName(std::string(target, static_cast<size_t>(n)));
        // The file was replaced or removed while the process runs.
        const std::string deleted = " (deleted)";
        if (name.size() > deleted.size() &&
            name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
            name.resize(name.size() - deleted.size());
    } else {
        name = BaseName(ReadFirstArgument(dir));
    }
    return Utf8ToUtf16(name);
}

uint32_t FindProcessByExeName(std::u16string_view exeName) {
    if (exeName.empty())
        return 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    std::vector<uint32_t> ids;
    while (dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        ids.push_back(static_cast<uint32_t>(std::stoul(name)));
    }
    ::closedir(proc);
    std::sort(ids.begin(), ids.end());
    const uint32_t self = static_cast<uint32_t>(::getpid());
    const QString wanted = QString::fromStdU16String(std::u16string(exeName));
    for (uint32_t id : ids) {
        if (id == self)
            continue;
        const std::u16string found = ProcessExeName(id);
        if (!found.empty() &&
            QString::fromStdU16String(found).compare(wanted, Qt::CaseInsensitive) == 0)
            return id;
    }
    return 0;
}
