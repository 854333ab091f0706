// One DeviceTransact exchange through the hidraw backend on a fake node that an echo thread
// answers, beside the bare round trip of the same node (write, poll and read on the socket
// itself): the difference is what the HID layer and the command protocol add per exchange.

#include "keyboard/device/command_protocol.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/platform/hid/linux/hidraw_backend.h"
#include "tests/keyboard/platform/hid/fake_hidraw_tree.h"
#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The device side of a node: answers every command report with a success status reply (the
// request's command, length and offset, status 0, its checksum) until it is destroyed.
class EchoDevice {
public:
    explicit EchoDevice(int fd) : fd_(fd) {
        timeval tv{0, 50000};  // wakes now and then to see whether it must stop
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread_ = std::thread([this] { Run(); });
    }
    ~EchoDevice() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run() {
        uint8_t request[COMMAND_REPORT_SIZE];
        while (!stop_.load(std::memory_order_relaxed)) {
            ssize_t n = ::recv(fd_, request, sizeof request, 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                continue;
            }
            if (n < 8) {
                return;
            }
            uint8_t reply[COMMAND_REPORT_SIZE] = {};
            reply[0] = COMMAND_REPORT_ID;
            std::memcpy(reply + 3, request + 3, 4);
            reply[REPLY_STATUS_OFFSET] = 0;
            uint16_t sum = CommandReportChecksum(reply);
            reply[1] = uint8_t(sum & 0xFF);
            reply[2] = uint8_t(sum >> 8);
            if (::send(fd_, reply, sizeof reply, MSG_NOSIGNAL) != ssize_t(sizeof reply)) {
                return;
            }
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using Clock = std::chrono::steady_clock;

// One exchange on a host end of the node: write, poll, read.
bool BareRoundTrip(int host, const CommandReport& report, uint8_t* reply) {
    if (::send(host, report.bytes.data(), report.bytes.size(), MSG_NOSIGNAL) !=
        ssize_t(report.bytes.size())) {
        return false;
    }
    pollfd p{host, POLLIN, 0};
    return ::poll(&p, 1, DEVICE_READ_TIMEOUT_MS) == 1 &&
           ::recv(host, reply, COMMAND_REPORT_SIZE, 0) == ssize_t(COMMAND_REPORT_SIZE);
}

// A fake tree with the keyboard's command and consumer interface on hidraw0 and hidraw1, the
// hidraw backend installed on it. Command() opens hidraw0's command collection as g_cmdDevice
// and answers it; Bare() opens hidraw1 directly and answers it.
class EchoTree {
public:
    EchoTree() {
        tree_.AddNode(0, "0003:0C45:5004.0001", 1, hidtest::CommandAndConsumer());
        tree_.AddNode(1, "0003:0C45:5004.0002", 1, hidtest::CommandAndConsumer());
        HidrawBackend::Options o;
        o.sysfsRoot = tree_.sys();
        o.devRoot = tree_.dev();
        o.openNode = [this](const std::string& node, int flags) { return tree_.Open(node, flags); };
        backend_ = std::make_unique<HidrawBackend>(o);
        installed_ = std::make_unique<ScopedHidBackend>(backend_.get());
    }
    ~EchoTree() {
        g_bDeviceReady = 0;
        g_cmdDevice.Close();
        echoes_.clear();
        if (bare_ >= 0) {
            ::close(bare_);
        }
    }

    bool Command() {
        std::vector<std::string> paths;
        if (!HidEnumeratePaths(&paths) || paths.empty() ||
            !MatchKeyboardInterface(&g_cmdDevice, paths[0], KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true,
                                    true) ||
            tree_.OpenCount(0) == 0) {
            return false;
        }
        echoes_.push_back(std::make_unique<EchoDevice>(tree_.DeviceEnd(0, tree_.OpenCount(0) - 1)));
        g_bDeviceReady = 1;
        return true;
    }

    int Bare() {
        bare_ = tree_.Open(tree_.Node(1), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (bare_ >= 0) {
            echoes_.push_back(std::make_unique<EchoDevice>(tree_.DeviceEnd(1)));
        }
        return bare_;
    }

private:
    FakeHidrawTree tree_;
    std::unique_ptr<HidrawBackend> backend_;
    std::unique_ptr<ScopedHidBackend> installed_;
    std::vector<std::unique_ptr<EchoDevice>> echoes_;
    int bare_ = -1;
};

bool Transact(const CommandReport& report, uint8_t* reply) {
    size_t count = 0;
    return DeviceTransact(report.bytes.data(), report.bytes.size(), reply, COMMAND_REPORT_SIZE,
                          &count) == 1 &&
           reply[REPLY_STATUS_OFFSET] == 0;
}

void BM_BareNodeRoundTrip(benchmark::State& state) {
    EchoTree tree;
    int host = tree.Bare();
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    for (auto _ : state) {
        if (!BareRoundTrip(host, report, reply)) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_BareNodeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HidrawDeviceTransact(benchmark::State& state) {
    EchoTree tree;
    if (!tree.Command()) {
        state.SkipWithError("the fake node did not open as the command interface");
        return;
    }
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    for (auto _ : state) {
        if (!Transact(report, reply)) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_HidrawDeviceTransact)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in turn, so that both meet the same load: medians of each kind of exchange, and
// overhead_us, what DeviceTransact adds to the node's round trip (the figure to keep under 5).
void BM_HidrawDeviceTransactOverBareRoundTrip(benchmark::State& state) {
    EchoTree tree;
    int host = tree.Bare();
    if (host < 0 || !tree.Command()) {
        state.SkipWithError("the fake nodes did not open");
        return;
    }
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    std::vector<double> bare, transact;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        bool ok = BareRoundTrip(host, report, reply);
        Clock::time_point t1 = Clock::now();
        ok = ok && Transact(report, reply);
        Clock::time_point t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("exchange failed");
            break;
        }
        bare.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        transact.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) {
            return 0.0;
        }
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double bareUs = median(bare);
    const double transactUs = median(transact);
    state.counters["bare_us"] = bareUs;
    state.counters["transact_us"] = transactUs;
    state.counters["overhead_us"] = transactUs - bareUs;
}
BENCHMARK(BM_HidrawDeviceTransactOverBareRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
