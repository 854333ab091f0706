#include "tests/keyboard/platform/hid/fake_hidraw_tree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

FakeHidrawTree::FakeHidrawTree() {
    char tmpl[] = "/tmp/kbhidrawXXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    root_ = made;
    fs::create_directories(root_ / "sys/class/hidraw");
    fs::create_directories(root_ / "dev");
}

FakeHidrawTree::~FakeHidrawTree() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        for (auto& [node, ends] : opens_) {
            for (auto& end : ends) {
                CloseEnd(*end);
            }
        }
        opens_.clear();
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void FakeHidrawTree::AddNode(int n, const std::string& instance, int mi,
                             const std::vector<uint8_t>& descriptor, uint16_t vid, uint16_t pid) {
    fs::path usb = root_ / "sys/devices/pci0000:00/usb1/1-1";
    WriteText(usb / "bcdDevice", "0108\n");
    fs::path hid = usb / ("1-1:1." + std::to_string(mi)) / instance;
    char id[64];
    std::snprintf(id, sizeof id, "HID_ID=0003:%08X:%08X\n", vid, pid);
    WriteText(hid / "uevent", std::string("DRIVER=hid-generic\n") + id +
                                  "HID_NAME=Test Keyboard\nHID_PHYS=usb-0000:00:14.0-1/input" +
                                  std::to_string(mi) + "\n");
    WriteText(hid / "report_descriptor", std::string(descriptor.begin(), descriptor.end()));
    fs::path cls = root_ / "sys/class/hidraw" / ("hidraw" + std::to_string(n));
    fs::remove_all(cls);
    fs::create_directories(cls);
    fs::create_directory_symlink(hid, cls / "device");
    WriteText(root_ / "dev" / ("hidraw" + std::to_string(n)), "");
}

void FakeHidrawTree::RemoveNode(int n) {
    fs::remove_all(root_ / "sys/class/hidraw" / ("hidraw" + std::to_string(n)));
    fs::remove(root_ / "dev" / ("hidraw" + std::to_string(n)));
}

int FakeHidrawTree::Open(const std::string& node, int flags) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        return -1;
    }
    int small = 4096;  // a device that stops taking reports fills up soon
    setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    int large = 1 << 20;  // room for a full ring of the longest reports
    setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &large, sizeof large);
    if (flags & O_NONBLOCK) {
        fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    }
    auto end = std::make_unique<OpenEnd>();
    end->device = sv[1];
    end->hostPeek = fcntl(sv[0], F_DUPFD_CLOEXEC, 0);
    if (end->hostPeek < 0) {
        ::close(sv[0]);
        ::close(sv[1]);
        return -1;
    }
    std::lock_guard<std::mutex> lock(mu_);
    opens_[node].push_back(std::move(end));
    return sv[0];
}

void FakeHidrawTree::PruneReadLocked(OpenEnd& end) {
    // SIOCINQ on a SOCK_SEQPACKET socket: the bytes of every report still queued. Reads take the
    // oldest first, so the lengths of the reports still there add up to it.
    int bytes = 0;
    if (ioctl(end.hostPeek, SIOCINQ, &bytes) != 0) {
        return;
    }
    size_t total = 0;
    for (size_t len : end.queued) {
        total += len;
    }
    while (!end.queued.empty() && total > size_t(bytes)) {
        total -= end.queued.front();
        end.queued.pop_front();
    }
}

int FakeHidrawTree::Send(int n, const std::vector<uint8_t>& report) {
    std::lock_guard<std::mutex> lock(mu_);
    int took = 0;
    for (auto& end : opens_[Node(n)]) {
        if (end->device < 0 || report.empty()) {
            continue;
        }
        PruneReadLocked(*end);
        if (end->queued.size() >= kRingReports) {
            continue;  // the ring is full: the new report is lost for this open
        }
        ssize_t sent =
            ::send(end->device, report.data(), report.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == ssize_t(report.size())) {
            end->queued.push_back(report.size());
            ++took;
        }
    }
    return took;
}

std::vector<uint8_t> FakeHidrawTree::Received(int n, int timeoutMs) {
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> lock(mu_);
        for (auto& end : opens_[Node(n)]) {
            if (!end->taken.empty()) {
                std::vector<uint8_t> out = std::move(end->taken.front());
                end->taken.pop_front();
                return out;
            }
            if (end->device >= 0) {
                fds.push_back({end->device, POLLIN, 0});
            }
        }
    }
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return {};
    }
    for (const pollfd& p : fds) {
        if (p.revents & POLLIN) {
            uint8_t buf[4096];
            ssize_t got = ::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got > 0) {
                return std::vector<uint8_t>(buf, buf + got);
            }
        }
    }
    return {};
}

void FakeHidrawTree::StallWrites(int n, bool stall) {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& end : opens_[Node(n)]) {
        if (end->device < 0) {
            continue;
        }
        uint8_t buf[4096];
        if (stall && end->filler == 0) {
            // What the host wrote so far stays for Received; then its send queue is filled.
            for (;;) {
                ssize_t got = ::recv(end->device, buf, sizeof buf, MSG_DONTWAIT);
                if (got <= 0) {
                    break;
                }
                end->taken.emplace_back(buf, buf + got);
            }
            const uint8_t filler = 0xFF;
            while (::send(end->hostPeek, &filler, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) {
                ++end->filler;
            }
        } else if (!stall) {
            for (; end->filler > 0; --end->filler) {
                ::recv(end->device, buf, sizeof buf, MSG_DONTWAIT);
            }
        }
    }
}

void FakeHidrawTree::HangUp(int n) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = opens_.find(Node(n));
    if (it == opens_.end()) {
        return;
    }
    for (auto& end : it->second) {
        CloseEnd(*end);
    }
    opens_.erase(it);
}

size_t FakeHidrawTree::OpenCount(int n) {
    std::lock_guard<std::mutex> lock(mu_);
    return opens_[Node(n)].size();
}

int FakeHidrawTree::DeviceEnd(int n, size_t i) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& ends = opens_[Node(n)];
    return i < ends.size() ? ends[i]->device : -1;
}

void FakeHidrawTree::CloseEnd(OpenEnd& end) {
    for (int* fd : {&end.device, &end.hostPeek}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}
