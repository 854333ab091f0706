// Published windows: user data, the per-window sockets, and the client side that finds them
// and sends them a message.
#include "keyboard/platform/window/process_windows.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/qt_convert.h"
#include "keyboard/platform/window/window_qt.h"

#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One message: magic, number, wParam, lParam, little-endian as laid out in memory here.
constexpr uint32_t kRecordMagic = 0x4B574D31;  // "1MWK"
struct Record {
    uint32_t magic;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};
static_assert(sizeof(Record) == 24);

std::mutex g_configMutex;
std::string g_folder;  // "" until named
std::vector<UINT> g_accepted;

std::string Folder() {
    std::lock_guard<std::mutex> lock(g_configMutex);
    return g_folder;
}

bool Accepted(UINT message) {
    std::lock_guard<std::mutex> lock(g_configMutex);
    return std::find(g_accepted.begin(), g_accepted.end(), message) != g_accepted.end();
}

bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// "<pid>.<handle hex>.<user data hex>"
std::string EndpointName(uint32_t pid, uint64_t handle, LONG_PTR userData) {
    char name[80];
    std::snprintf(name, sizeof name, "%" PRIu32 ".%" PRIx64 ".%" PRIxPTR, pid, handle,
                  static_cast<uintptr_t>(userData));
    return name;
}

bool ParseEndpointName(const char* name, ProcessWindow* w) {
    uint32_t pid = 0;
    uint64_t handle = 0;
    uintptr_t data = 0;
    int consumed = 0;
    if (std::sscanf(name, "%" SCNu32 ".%" SCNx64 ".%" SCNxPTR "%n", &pid, &handle, &data,
                    &consumed) != 3 ||
        name[consumed] != '\0' || pid == 0)
        return false;
    w->processId = pid;
    w->handle = handle;
    w->userData = static_cast<LONG_PTR>(data);
    return true;
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One accepted connection: reads its record, hands it to the window, answers and closes.
// Lives apart from the window's endpoint, so a handler that destroys the window is safe.
class Connection : public QObject {
public:
    Connection(int fd, HWND window) : fd_(fd), window_(window) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    }
    ~Connection() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    void OnReadable() {
        char buffer[sizeof(Record) + 1];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0 || received_ + static_cast<size_t>(n) > sizeof(Record)) {
            End();
            return;
        }
        std::memcpy(reinterpret_cast<char*>(&record_) + received_, buffer, static_cast<size_t>(n));
        received_ += static_cast<size_t>(n);
        if (received_ < sizeof(Record))
            return;
        notifier_->setEnabled(false);
        int64_t result = 0;
        if (record_.magic == kRecordMagic && Accepted(record_.message) && ::IsWindow(window_)) {
            result = ::SendMessage(window_, record_.message, static_cast<WPARAM>(record_.wParam),
                                   static_cast<LPARAM>(record_.lParam));
        } else {
            End();
            return;
        }
        WriteAll(fd_, &result, sizeof result);
        End();
    }

    void End() {
        notifier_->setEnabled(false);
        ::close(fd_);
        fd_ = -1;
        deleteLater();
    }

    int fd_;
    HWND window_;
    QSocketNotifier* notifier_;
    Record record_{};
    size_t received_ = 0;
};

// The listening socket of one published window.
struct Endpoint {
    int fd = -1;
    std::string path;
    QSocketNotifier* notifier = nullptr;

    ~Endpoint() {
        delete notifier;
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

void Accept(Endpoint* endpoint, HWND window) {
    for (;;) {
        const int fd = ::accept4(endpoint->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!PeerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        new Connection(fd, window);
    }
}

std::shared_ptr<void> Publish(WindowRecord* rec) {
    const std::string folder = Folder();
    if (folder.empty())
        return nullptr;
    auto endpoint = std::make_shared<Endpoint>();
    const std::string path = folder + "/" +
                             EndpointName(static_cast<uint32_t>(::getpid()),
                                          reinterpret_cast<uintptr_t>(rec->hwnd), rec->userData);
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        std::fprintf(stderr, "window socket path too long: %s\n", path.c_str());
        return nullptr;
    }
    endpoint->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (endpoint->fd < 0)
        return nullptr;
    // A socket of this name was left by an earlier process with this id, which has ended.
    ::unlink(path.c_str());
    if (::bind(endpoint->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return nullptr;
    endpoint->path = path;
    ::chmod(path.c_str(), 0600);
    if (::listen(endpoint->fd, 8) != 0)
        return nullptr;
    const HWND window = rec->hwnd;
    Endpoint* raw = endpoint.get();
    endpoint->notifier = new QSocketNotifier(endpoint->fd, QSocketNotifier::Read);
    QObject::connect(endpoint->notifier, &QSocketNotifier::activated,
                     [raw, window] { Accept(raw, window); });
    return endpoint;
}

}  // namespace

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec || index != GWL_USERDATA)
        return 0;
    const LONG_PTR previous = rec->userData;
    if (previous == value)
        return previous;
    rec->userData = value;
    rec->endpoint.reset();
    if (value != 0 && !rec->child)
        rec->endpoint = Publish(rec);
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    return rec && index == GWL_USERDATA ? rec->userData : 0;
}

bool SetProcessWindowFolder(std::u16string_view folder, std::vector<UINT> acceptedMessages) {
    const std::string path = ToQString(std::u16string(folder)).toStdString();
    if (path.empty() || path.front() != '/')
        return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!IsPrivateFolder(path))
        return false;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            ProcessWindow w;
            if (ParseEndpointName(entry->d_name, &w) &&
                ::kill(static_cast<pid_t>(w.processId), 0) != 0 && errno == ESRCH)
                ::unlink((path + "/" + entry->d_name).c_str());
        }
        ::closedir(dir);
    }
    std::lock_guard<std::mutex> lock(g_configMutex);
    g_folder = path;
    g_accepted = std::move(acceptedMessages);
    return true;
}

BOOL EnumProcessWindows(uint32_t processId, ProcessWindowCallback callback, LPARAM argument) {
    const std::string folder = Folder();
    if (folder.empty() || processId == 0 || !callback)
        return FALSE;
    std::vector<ProcessWindow> windows;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            ProcessWindow w;
            if (ParseEndpointName(entry->d_name, &w) && w.processId == processId) {
                w.endpoint = folder + "/" + entry->d_name;
                windows.push_back(w);
            }
        }
        ::closedir(dir);
    }
    std::sort(windows.begin(), windows.end(),
              [](const ProcessWindow& a, const ProcessWindow& b) { return a.handle < b.handle; });
    for (const ProcessWindow& w : windows) {
        if (!callback(w, argument))
            break;
    }
    return windows.empty() ? FALSE : TRUE;
}

namespace {

// A connection to the window's socket whose listener is this user's: nobody else can stand in
// for the window. -1 when there is none.
int ConnectToWindow(const ProcessWindow& window) {
    sockaddr_un address;
    if (!MakeAddress(window.endpoint, &address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        PeerIsSameUser(fd))
        return fd;
    ::close(fd);
    return -1;
}

}  // namespace

LRESULT SendProcessWindowMessage(const ProcessWindow& window, UINT msg, WPARAM w, LPARAM l) {
    const int fd = ConnectToWindow(window);
    if (fd < 0)
        return 0;
    LRESULT result = 0;
    const Record record{kRecordMagic, msg, static_cast<uint64_t>(w), static_cast<int64_t>(l)};
    int64_t answer = 0;
    size_t got = 0;
    if (WriteAll(fd, &record, sizeof record)) {
        while (got < sizeof answer) {
            const ssize_t n =
                ::recv(fd, reinterpret_cast<char*>(&answer) + got, sizeof answer - got, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
    }
    if (got == sizeof answer)
        result = static_cast<LRESULT>(answer);
    ::close(fd);
    return result;
}

BOOL PostProcessWindowMessage(const ProcessWindow& window, UINT msg, WPARAM w, LPARAM l) {
    const int fd = ConnectToWindow(window);
    if (fd < 0)
        return FALSE;
    // The record stays readable for the window after this end is closed.
    const Record record{kRecordMagic, msg, static_cast<uint64_t>(w), static_cast<int64_t>(l)};
    const bool written = WriteAll(fd, &record, sizeof record);
    ::close(fd);
    return written ? TRUE : FALSE;
}
