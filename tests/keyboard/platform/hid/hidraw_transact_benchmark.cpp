// One DeviceTransact exchange through the hidraw backend on a fake node that an echo thread
// answers, beside the bare round trip of the same node (write, poll and read on the socket
// itself): the difference is what the HID layer and the command protocol add per exchange.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "keyboard/device/command_protocol.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/platform/hid/linux/hidraw_backend.h"
#include "tests/keyboard/platform/hid/fake_hidraw_tree.h"
#include "tests/keyboard/platform/hid/test_descriptors.h"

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

void BM_BareNodeRoundTrip(benchmark::State& state) {
    FakeHidrawTree tree;
    tree.AddNode(0, "0003:0C45:5004.0001", 1, hidtest::CommandAndConsumer());
    int host = tree.Open(tree.Node(0), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EchoDevice echo(tree.DeviceEnd(0));
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    for (auto _ : state) {
        if (::send(host, report.bytes.data(), report.bytes.size(), MSG_NOSIGNAL) !=
            ssize_t(report.bytes.size())) {
            state.SkipWithError("write failed");
            break;
        }
        pollfd p{host, POLLIN, 0};
        if (::poll(&p, 1, DEVICE_READ_TIMEOUT_MS) != 1 ||
            ::recv(host, reply, sizeof reply, 0) != ssize_t(sizeof reply)) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    ::close(host);
}
BENCHMARK(BM_BareNodeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HidrawDeviceTransact(benchmark::State& state) {
    FakeHidrawTree tree;
    tree.AddNode(0, "0003:0C45:5004.0001", 1, hidtest::CommandAndConsumer());
    HidrawBackend::Options o;
    o.sysfsRoot = tree.sys();
    o.devRoot = tree.dev();
    o.openNode = [&](const std::string& node, int flags) { return tree.Open(node, flags); };
    HidrawBackend backend(o);
    ScopedHidBackend installed(&backend);
    std::vector<std::string> paths;
    if (!HidEnumeratePaths(&paths) || paths.empty() ||
        !MatchKeyboardInterface(&g_cmdDevice, paths[0], KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true,
                                true) ||
        tree.OpenCount(0) == 0) {
        state.SkipWithError("the fake node did not open as the command interface");
        return;
    }
    EchoDevice echo(tree.DeviceEnd(0, tree.OpenCount(0) - 1));
    g_bDeviceReady = 1;
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    size_t count = 0;
    for (auto _ : state) {
        if (DeviceTransact(report.bytes.data(), report.bytes.size(), reply, sizeof reply, &count) !=
                1 ||
            reply[REPLY_STATUS_OFFSET] != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    g_bDeviceReady = 0;
    g_cmdDevice.Close();
}
BENCHMARK(BM_HidrawDeviceTransact)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
