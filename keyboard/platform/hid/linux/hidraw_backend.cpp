#include "keyboard/platform/hid/linux/hidraw_backend.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool ReadFile(const std::string& path, std::string* out, size_t limit = 1 << 16) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string data;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        data.append(buf, size_t(in.gcount()));
        if (data.size() > limit) {
            return false;
        }
    }
    *out = std::move(data);
    return true;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::string();
    }
    return resolved;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "hidraw<digits>" -> the number, else -1.
long HidrawMinor(const std::string& name) {
    if (name.rfind("hidraw", 0) != 0 || name.size() == 6 || name.size() > 16) {
        return -1;
    }
    long n = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return -1;
        }
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Paths whose last full open the backend remembers for quick query-only opens.
constexpr size_t kMaxKnownPaths = 64;

// What sysfs says about one hidraw node.
struct NodeInfo {
    std::string name;      // hidrawN
    std::string instance;  // the HID device's sysfs name, new on every plug-in
    std::string deviceDir;
    unsigned bus = 0;  // 3: USB
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    int interfaceNumber = 0;
    std::vector<uint8_t> descriptor;
    HidDescriptorInfo parsed;
};

bool ParseUevent(const std::string& text, NodeInfo* info) {
    std::istringstream lines(text);
    std::string line;
    bool haveId = false;
    while (std::getline(lines, line)) {
        if (line.rfind("HID_ID=", 0) == 0) {
            unsigned bus = 0, vid = 0, pid = 0;
            if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vid, &pid) == 3 && vid <= 0xFFFF &&
                pid <= 0xFFFF) {
                info->bus = bus;
                info->vendorId = uint16_t(vid);
                info->productId = uint16_t(pid);
                haveId = true;
            }
        } else if (line.rfind("HID_PHYS=", 0) == 0) {
            size_t at = line.rfind("/input");
            if (at != std::string::npos) {
                int n = std::atoi(line.c_str() + at + 6);
                if (n >= 0 && n <= 255) {
                    info->interfaceNumber = n;
                }
            }
        }
    }
    return haveId;
}

// Reads a node's sysfs entry; false when any part is missing or unusable.
bool ReadNode(const std::string& sysfsRoot, const std::string& name, NodeInfo* info) {
    info->name = name;
    std::string classDir = sysfsRoot + "/class/hidraw/" + name;
    info->deviceDir = RealPath(classDir + "/device");
    if (info->deviceDir.empty()) {
        return false;
    }
    info->instance = BaseName(info->deviceDir);
    if (info->instance.empty() || info->instance.find('#') != std::string::npos) {
        return false;
    }
    std::string uevent;
    if (!ReadFile(info->deviceDir + "/uevent", &uevent) || !ParseUevent(uevent, info)) {
        return false;
    }
    std::string descriptor;
    if (!ReadFile(info->deviceDir + "/report_descriptor", &descriptor) || descriptor.empty()) {
        return false;
    }
    info->descriptor.assign(descriptor.begin(), descriptor.end());
    return HidParseReportDescriptor(info->descriptor.data(), info->descriptor.size(),
                                    &info->parsed) &&
           !info->parsed.collections.empty();
}

// The release number: bcdDevice of the nearest USB device above the HID device, else 0.
uint16_t ReadVersion(const std::string& sysfsRoot, const std::string& deviceDir) {
    std::string root = RealPath(sysfsRoot);
    std::string dir = deviceDir;
    for (int depth = 0; depth < 8 && dir.size() > root.size(); ++depth) {
        std::string text;
        if (ReadFile(dir + "/bcdDevice", &text, 64)) {
            unsigned v = 0;
            if (std::sscanf(text.c_str(), "%x", &v) == 1 && v <= 0xFFFF) {
                return uint16_t(v);
            }
            return 0;
        }
        size_t slash = dir.find_last_of('/');
        if (slash == std::string::npos || slash == 0) {
            break;
        }
        dir.resize(slash);
    }
    return 0;
}

class HidrawHandle : public HidHandle {
public:
    // fd and cancelFd (an eventfd) are owned from here on; both are -1 for a query handle.
    HidrawHandle(std::string path, unsigned access, int fd, int cancelFd, HidAttributes attributes,
                 std::shared_ptr<const HidPreparsedData> pd)
        : path_(std::move(path)),
          access_(access),
          fd_(fd),
          cancelFd_(cancelFd),
          attributes_(attributes),
          pd_(std::move(pd)) {
        // A test's stand-in node may be a socket: never let a hang-up raise SIGPIPE.
        struct stat st;
        isSocket_ = fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISSOCK(st.st_mode);
    }
    ~HidrawHandle() override { Close(); }

    unsigned Access() const override { return access_; }
    const std::string& Path() const override { return path_; }

    bool GetAttributes(HidAttributes* out) override {
        std::lock_guard<std::mutex> lock(mu_);
        if (closed_) {
            return false;
        }
        *out = attributes_;
        return true;
    }

    std::shared_ptr<const HidPreparsedData> GetPreparsedData() override {
        std::lock_guard<std::mutex> lock(mu_);
        return closed_ ? nullptr : pd_;
    }

    HidIoResult Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) override {
        if (transferred) {
            *transferred = 0;
        }
        const size_t reportLength = pd_->caps.inputReportByteLength;
        if (!(access_ & kHidAccessRead) || buffer == nullptr || reportLength == 0 ||
            length < reportLength) {
            return HidIoResult::Failed;
        }
        Transfer t(this);
        if (!t.ok()) {
            return HidIoResult::Failed;
        }
        const Clock::time_point deadline = Deadline(timeoutMs);
        // hidraw hands each report to one read and cuts it to the buffer: a report of our
        // collection never exceeds our length, longer ones belong to another collection. A
        // device without report ids sends none: the 0 id byte is put in front.
        const bool ids = pd_->usesReportIds;
        uint8_t* const into = ids ? buffer : buffer + 1;
        const size_t room = ids ? reportLength : reportLength - 1;
        for (;;) {
            // With no time to wait, one non-blocking read says whether a report is queued.
            if (timeoutMs != 0) {
                HidIoResult r = Wait(t, POLLIN, deadline);
                if (r != HidIoResult::Ok) {
                    return r;
                }
            }
            ssize_t n = isSocket_ ? ::recv(fd_, into, room, MSG_DONTWAIT) : ::read(fd_, into, room);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    if (timeoutMs == 0) {
                        return HidIoResult::TimedOut;
                    }
                    continue;
                }
                return HidIoResult::Failed;
            }
            if (n == 0) {
                return HidIoResult::Failed;  // the node went away
            }
            if (ids && !HidHasReportId(*pd_, HidReportType::Input, buffer[0])) {
                continue;  // another collection's report
            }
            if (!ids) {
                buffer[0] = 0;
            }
            std::fill(into + n, buffer + reportLength, uint8_t(0));
            if (transferred) {
                *transferred = reportLength;
            }
            return HidIoResult::Ok;
        }
    }

    HidIoResult Write(const uint8_t* report, size_t length, size_t* transferred,
                      int timeoutMs) override {
        if (transferred) {
            *transferred = 0;
        }
        const size_t reportLength = pd_->caps.outputReportByteLength;
        if (!(access_ & kHidAccessWrite) || report == nullptr || reportLength == 0 ||
            length != reportLength || !HidHasReportId(*pd_, HidReportType::Output, report[0])) {
            return HidIoResult::Failed;
        }
        Transfer t(this);
        if (!t.ok()) {
            return HidIoResult::Failed;
        }
        const Clock::time_point deadline = Deadline(timeoutMs);
        for (;;) {
            // The id byte goes too, 0 included: hidraw drops a 0 itself. A node that cannot take
            // the report now says so (EAGAIN); only then is there something to wait for.
            ssize_t n = isSocket_ ? ::send(fd_, report, length, MSG_NOSIGNAL | MSG_DONTWAIT)
                                  : ::write(fd_, report, length);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    return HidIoResult::Failed;
                }
                HidIoResult r = Wait(t, POLLOUT, deadline);
                if (r != HidIoResult::Ok) {
                    return r;
                }
                continue;
            }
            if (size_t(n) != length) {
                return HidIoResult::Failed;
            }
            if (transferred) {
                *transferred = length;
            }
            return HidIoResult::Ok;
        }
    }

    void CancelIo() override {
        std::lock_guard<std::mutex> lock(mu_);
        CancelInFlightLocked();
    }

    void Close() override {
        std::unique_lock<std::mutex> lock(mu_);
        if (!closed_) {
            closed_ = true;
            CancelInFlightLocked();
        }
        changed_.wait(lock, [&] { return inFlight_ == 0; });
        for (int* fd : {&fd_, &cancelFd_}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
    }

private:
    // One transfer in flight, from its start to its return. It belongs to the cancel generation
    // that was current when it started: a CancelIo ends the transfers of older generations.
    class Transfer {
    public:
        explicit Transfer(HidrawHandle* h) : h_(h) {
            std::lock_guard<std::mutex> lock(h_->mu_);
            if (h_->closed_ || h_->fd_ < 0) {
                return;
            }
            ++h_->inFlight_;
            generation_ = h_->generation_.load(std::memory_order_relaxed);
            ok_ = true;
        }
        ~Transfer() {
            if (ok_) {
                h_->EndTransfer(generation_);
            }
        }
        bool ok() const { return ok_; }
        // True once a CancelIo or Close came after this transfer started.
        bool Cancelled() const {
            return h_->generation_.load(std::memory_order_acquire) != generation_;
        }

    private:
        HidrawHandle* h_;
        uint64_t generation_ = 0;
        bool ok_ = false;
    };

    // The handle's one cancel eventfd is signalled while transfers that a cancel ended are
    // still on their way out, and cleared when the last of them has returned.
    void CancelInFlightLocked() {
        if (inFlight_ == 0) {
            return;  // a cancel never reaches a transfer that starts after it
        }
        generation_.fetch_add(1, std::memory_order_acq_rel);
        cancelled_ = inFlight_;
        if (!signalled_) {
            uint64_t one = 1;
            signalled_ = ::write(cancelFd_, &one, sizeof one) == ssize_t(sizeof one);
        }
        changed_.notify_all();  // a transfer waiting out an older cancel is cancelled now
    }

    void EndTransfer(uint64_t generation) {
        std::lock_guard<std::mutex> lock(mu_);
        --inFlight_;
        if (generation != generation_.load(std::memory_order_relaxed) && cancelled_ > 0 &&
            --cancelled_ == 0 && signalled_) {
            uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(cancelFd_, &count, sizeof count);
            signalled_ = false;
        }
        changed_.notify_all();
    }

    static Clock::time_point Deadline(int timeoutMs) {
        return timeoutMs < 0 ? Clock::time_point::max()
                             : Clock::now() + std::chrono::milliseconds(timeoutMs);
    }

    // Waits for the node to be ready for events, a cancel of this transfer, or the deadline.
    HidIoResult Wait(const Transfer& t, short events, Clock::time_point deadline) {
        for (;;) {
            int timeout = -1;
            if (deadline != Clock::time_point::max()) {
                auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                timeout = int(std::max<int64_t>(0, std::min<int64_t>(left.count(), INT32_MAX)));
            }
            pollfd fds[2] = {{fd_, events, 0}, {cancelFd_, POLLIN, 0}};
            int r = ::poll(fds, 2, timeout);
            if (r < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return HidIoResult::Failed;
            }
            const bool signalled = fds[1].revents & POLLIN;
            if (signalled && t.Cancelled()) {
                return HidIoResult::Cancelled;
            }
            if (fds[0].revents & events) {
                return HidIoResult::Ok;
            }
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                return HidIoResult::Failed;
            }
            if (signalled) {
                // A cancel of transfers older than this one: wait until they have returned and
                // the signal is cleared, then wait on.
                std::unique_lock<std::mutex> lock(mu_);
                auto clear = [&] { return !signalled_ || t.Cancelled(); };
                if (deadline == Clock::time_point::max()) {
                    changed_.wait(lock, clear);
                } else if (!changed_.wait_until(lock, deadline, clear)) {
                    return HidIoResult::TimedOut;
                }
                continue;
            }
            if (r == 0 && Clock::now() >= deadline) {
                return HidIoResult::TimedOut;
            }
        }
    }

    const std::string path_;
    const unsigned access_;
    int fd_;
    int cancelFd_;
    const HidAttributes attributes_;
    const std::shared_ptr<const HidPreparsedData> pd_;
    std::mutex mu_;
    std::condition_variable changed_;      // a transfer returned
    std::atomic<uint64_t> generation_{0};  // advanced by every cancel that ends transfers
    int inFlight_ = 0;
    int cancelled_ = 0;       // transfers in flight that a cancel ended, not yet returned
    bool signalled_ = false;  // cancelFd_ holds a signal
    bool closed_ = false;
    bool isSocket_ = false;
};

}  // namespace

HidrawBackend::HidrawBackend() : HidrawBackend(Options()) {}

HidrawBackend::HidrawBackend(Options options) : options_(std::move(options)) {
    if (!options_.openNode) {
        options_.openNode = [](const std::string& node, int flags) {
            return ::open(node.c_str(), flags);
        };
    }
}

HidrawBackend::~HidrawBackend() = default;

std::unique_ptr<HidInterfaceSet> HidrawBackend::GetInterfaces() {
    struct stat st;
    if (::stat((options_.sysfsRoot + "/class").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return nullptr;
    }
    std::vector<std::pair<long, std::string>> nodes;
    if (DIR* dir = ::opendir((options_.sysfsRoot + "/class/hidraw").c_str())) {
        while (dirent* e = ::readdir(dir)) {
            long minor = HidrawMinor(e->d_name);
            if (minor >= 0) {
                nodes.emplace_back(minor, e->d_name);
            }
        }
        ::closedir(dir);
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<HidInterfaceList::Item> items;
    for (const auto& [minor, name] : nodes) {
        NodeInfo info;
        if (!ReadNode(options_.sysfsRoot, name, &info)) {
            items.emplace_back(HidEnumItem::Refused, std::string());
            continue;
        }
        int count = int(info.parsed.collections.size());
        for (int c = 0; c < count; ++c) {
            items.emplace_back(
                HidEnumItem::Ok,
                HidMakeDevicePath(options_.devRoot + "/" + name, info.vendorId, info.productId,
                                  info.interfaceNumber, c, count, info.instance));
        }
    }
    return std::make_unique<HidInterfaceList>(std::move(items));
}

std::shared_ptr<HidHandle> HidrawBackend::Open(const std::string& path, unsigned access) {
    HidDevicePathParts parts;
    if (!HidParseDevicePath(path, &parts)) {
        return nullptr;
    }
    // Only <dev>/hidrawN of a present node whose HID device is still the same instance.
    const std::string prefix = options_.devRoot + "/";
    if (parts.node.rfind(prefix, 0) != 0) {
        return nullptr;
    }
    std::string name = parts.node.substr(prefix.size());
    if (HidrawMinor(name) < 0) {
        return nullptr;
    }
    access &= kHidAccessRead | kHidAccessWrite;
    if (access == kHidAccessQuery) {
        struct stat st;
        if (::stat(parts.node.c_str(), &st) == 0) {
            std::lock_guard<std::mutex> lock(knownMutex_);
            auto it = known_.find(path);
            if (it != known_.end() && it->second.device == st.st_dev &&
                it->second.inode == st.st_ino && it->second.node == st.st_rdev &&
                it->second.changeSeconds == st.st_ctim.tv_sec &&
                it->second.changeNanoseconds == st.st_ctim.tv_nsec) {
                return std::make_shared<HidrawHandle>(path, access, -1, -1, it->second.attributes,
                                                      it->second.preparsed);
            }
        }
    }
    {
        // Known again only when the full check below passes.
        std::lock_guard<std::mutex> lock(knownMutex_);
        known_.erase(path);
    }
    NodeInfo info;
    if (!ReadNode(options_.sysfsRoot, name, &info) ||
        !HidSameTextIgnoringCase(info.instance, parts.instance) ||
        info.vendorId != parts.vendorId || info.productId != parts.productId ||
        parts.collection >= int(info.parsed.collections.size())) {
        return nullptr;
    }
    HidAttributes attributes;
    attributes.vendorId = info.vendorId;
    attributes.productId = info.productId;
    if (info.bus == 3) {  // only a USB device has a bcdDevice of its own above it
        attributes.version = ReadVersion(options_.sysfsRoot, info.deviceDir);
    }
    auto pd = std::make_shared<HidPreparsedData>(info.parsed.collections[size_t(parts.collection)]);
    int fd = -1;
    int cancelFd = -1;
    struct stat st;
    if (::stat(parts.node.c_str(), &st) != 0) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(knownMutex_);
        if (known_.size() >= kMaxKnownPaths && known_.count(path) == 0) {
            known_.clear();
        }
        known_[path] = KnownPath{st.st_dev,          st.st_ino,  st.st_rdev, st.st_ctim.tv_sec,
                                 st.st_ctim.tv_nsec, attributes, pd};
    }
    if (access != kHidAccessQuery) {
        int mode = access == (kHidAccessRead | kHidAccessWrite) ? O_RDWR
                   : access == kHidAccessRead                   ? O_RDONLY
                                                                : O_WRONLY;
        fd = options_.openNode(parts.node, mode | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        // The handle's cancel signal, made once for all its transfers.
        cancelFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (cancelFd < 0) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_shared<HidrawHandle>(path, access, fd, cancelFd, attributes, std::move(pd));
}
