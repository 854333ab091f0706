#include "keyboard/platform/hid/linux/hidraw_backend.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "tests/keyboard/platform/hid/test_descriptors.h"

using namespace hidtest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fake /sys and /dev: each hidraw node's opens get one end of a SOCK_SEQPACKET pair (which
// keeps report boundaries, as hidraw does); the test holds the device ends.
class FakeHidrawTree {
public:
    FakeHidrawTree() {
        char tmpl[] = "/tmp/kbhidrawXXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "sys/class/hidraw");
        fs::create_directories(root_ / "dev");
    }
    ~FakeHidrawTree() {
        std::lock_guard<std::mutex> lock(mu_);
        for (auto& [node, fds] : deviceEnds_) {
            for (int fd : fds) {
                ::close(fd);
            }
        }
        fs::remove_all(root_);
    }

    std::string sys() const { return (root_ / "sys").string(); }
    std::string dev() const { return (root_ / "dev").string(); }

    // Adds hidrawN for a HID device named instance on USB interface mi.
    void AddNode(int n, const std::string& instance, int mi, const Bytes& descriptor,
                 uint16_t vid = 0x0C45, uint16_t pid = 0x5004) {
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

    void RemoveNode(int n) {
        fs::remove_all(root_ / "sys/class/hidraw" / ("hidraw" + std::to_string(n)));
        fs::remove(root_ / "dev" / ("hidraw" + std::to_string(n)));
    }

    int Open(const std::string& node, int /*flags*/) {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
            return -1;
        }
        int small = 4096;  // a device that stops taking reports fills up soon
        setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        std::lock_guard<std::mutex> lock(mu_);
        deviceEnds_[node].push_back(sv[1]);
        return sv[0];
    }

    // The device sends a report to every open fd of the node.
    void Send(int n, const Bytes& report) {
        std::lock_guard<std::mutex> lock(mu_);
        for (int fd : deviceEnds_[dev() + "/hidraw" + std::to_string(n)]) {
            ASSERT_EQ(::send(fd, report.data(), report.size(), MSG_NOSIGNAL),
                      ssize_t(report.size()));
        }
    }

    // What the host wrote on the i-th open of the node (empty when nothing within 1 s).
    Bytes Received(int n, size_t i = 0) {
        int fd;
        {
            std::lock_guard<std::mutex> lock(mu_);
            fd = deviceEnds_[dev() + "/hidraw" + std::to_string(n)].at(i);
        }
        timeval tv{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        uint8_t buf[256];
        ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        return got > 0 ? Bytes(buf, buf + got) : Bytes();
    }

    // The device goes away: its ends close, so the host sees a hang-up.
    void HangUp(int n) {
        std::lock_guard<std::mutex> lock(mu_);
        for (int fd : deviceEnds_[dev() + "/hidraw" + std::to_string(n)]) {
            ::close(fd);
        }
        deviceEnds_.erase(dev() + "/hidraw" + std::to_string(n));
    }

private:
    fs::path root_;
    std::mutex mu_;
    std::map<std::string, std::vector<int>> deviceEnds_;
};

class HidrawBackendTest : public ::testing::Test {
protected:
    HidrawBackendTest() : backend_(MakeOptions()), installed_(&backend_) {}

    HidrawBackend::Options MakeOptions() {
        HidrawBackend::Options o;
        o.sysfsRoot = tree_.sys();
        o.devRoot = tree_.dev();
        o.openNode = [this](const std::string& node, int flags) { return tree_.Open(node, flags); };
        return o;
    }

    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        EXPECT_TRUE(HidEnumeratePaths(&paths));
        return paths;
    }

    FakeHidrawTree tree_;
    HidrawBackend backend_;
    ScopedHidBackend installed_;
};

TEST_F(HidrawBackendTest, EnumeratesEveryCollectionOfEveryNode) {
    tree_.AddNode(0, "0003:0C45:5004.0001", 0, BootKeyboard(false));
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    tree_.AddNode(2, "0003:0C45:5004.0003", 2, {0x05, 0x01, 0x09});  // broken: skipped
    tree_.AddNode(10, "0003:0C45:5005.0004", 3, ConsumerCollection(true), 0x0C45, 0x5005);
    auto paths = Paths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], tree_.dev() + "/hidraw0#vid_0c45&pid_5004&mi_00#0003:0C45:5004.0001");
    EXPECT_EQ(paths[1], tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col01#0003:0C45:5004.0002");
    EXPECT_EQ(paths[2], tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col02#0003:0C45:5004.0002");
    EXPECT_EQ(HidPathProductId(paths[3]), 0x5005);  // hidraw10 sorts after hidraw2

    auto h = HidGetBackend().Open(paths[2], kHidAccessQuery);
    ASSERT_TRUE(h);
    HidAttributes a;
    ASSERT_TRUE(h->GetAttributes(&a));
    EXPECT_EQ(a.vendorId, 0x0C45);
    EXPECT_EQ(a.productId, 0x5004);
    EXPECT_EQ(a.version, 0x0108);
    auto pd = h->GetPreparsedData();
    ASSERT_TRUE(pd);
    EXPECT_EQ(pd->caps.usagePage, 0x0C);
    EXPECT_EQ(pd->caps.inputReportByteLength, 5);
}

TEST_F(HidrawBackendTest, MissingSysfsFailsTheEnumeration) {
    HidrawBackend::Options o = MakeOptions();
    o.sysfsRoot = tree_.sys() + "/nowhere";
    HidrawBackend broken(o);
    EXPECT_FALSE(broken.GetInterfaces());
    fs::remove_all(tree_.sys() + "/class/hidraw");  // no hidraw nodes at all: an empty list
    EXPECT_TRUE(Paths().empty());
}

TEST_F(HidrawBackendTest, EachHandleGetsOnlyItsCollectionsReports) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto paths = Paths();
    ASSERT_EQ(paths.size(), 2u);
    auto cmd = HidGetBackend().Open(paths[0], kHidAccessRead | kHidAccessWrite);
    auto consumer = HidGetBackend().Open(paths[1], kHidAccessRead);
    ASSERT_TRUE(cmd && consumer);

    Bytes reply(64, 0);
    reply[0] = 4;
    reply[7] = 1;
    tree_.Send(1, {0x03, 0x02, 0x04, 0x00, 0x00});
    tree_.Send(1, reply);
    tree_.Send(1, {0x03, 0x00, 0x00});  // short release report: padded

    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(Bytes(buf, buf + 64), reply);
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 50), HidIoResult::TimedOut);

    ASSERT_EQ(consumer->Read(buf, 5, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(Bytes(buf, buf + 5), (Bytes{3, 2, 4, 0, 0}));
    std::fill(buf, buf + 5, 0xEE);
    ASSERT_EQ(consumer->Read(buf, 5, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(Bytes(buf, buf + 5), (Bytes{3, 0, 0, 0, 0}));
    EXPECT_EQ(consumer->Read(buf, 5, &n, 50), HidIoResult::TimedOut);

    Bytes command(64, 0);
    command[0] = 4;
    command[3] = 1;
    ASSERT_EQ(cmd->Write(command.data(), command.size(), &n, 1000), HidIoResult::Ok);
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(tree_.Received(1, 0), command);
    command[0] = 3;  // the consumer collection's id is not the command collection's
    EXPECT_EQ(cmd->Write(command.data(), command.size(), &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(consumer->Write(command.data(), 5, &n, 1000), HidIoResult::Failed);  // read only
}

TEST_F(HidrawBackendTest, DeviceWithoutReportIds) {
    tree_.AddNode(0, "0003:0C45:5004.0001", 0, BootKeyboard(false));
    auto paths = Paths();
    auto h = HidGetBackend().Open(paths[0], kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(h);
    tree_.Send(0, {0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
    tree_.Send(0, {0x01, 0x00, 0x05});  // short: padded to the report length
    uint8_t buf[16];
    size_t n = 0;
    ASSERT_EQ(h->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(n, 9u);
    EXPECT_EQ(Bytes(buf, buf + 9), (Bytes{0, 2, 0, 4, 0, 0, 0, 0, 0}));
    ASSERT_EQ(h->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(Bytes(buf, buf + 9), (Bytes{0, 1, 0, 5, 0, 0, 0, 0, 0}));
    // Output: the 0 id byte goes to hidraw with the report (hidraw drops it itself).
    Bytes leds = {0x00, 0x02};
    ASSERT_EQ(h->Write(leds.data(), leds.size(), &n, 1000), HidIoResult::Ok);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(tree_.Received(0), leds);
    Bytes numbered = {0x01, 0x02};
    EXPECT_EQ(h->Write(numbered.data(), numbered.size(), &n, 1000), HidIoResult::Failed);
}

TEST_F(HidrawBackendTest, SilentReadTimesOutWithNothingLeftPending) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto cmd = HidGetBackend().Open(Paths()[0], kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(cmd);
    uint8_t buf[64];
    size_t n = 5;
    auto start = Clock::now();
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::TimedOut);
    auto took = Clock::now() - start;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1000ms);
    EXPECT_EQ(n, 0u);
    // The report that comes after the time-out is there for the next read.
    Bytes late(64, 0);
    late[0] = 4;
    late[1] = 9;
    tree_.Send(1, late);
    ASSERT_EQ(cmd->Read(buf, sizeof buf, &n, 300), HidIoResult::Ok);
    EXPECT_EQ(buf[1], 9);
}

TEST_F(HidrawBackendTest, InfiniteReadEndsWhenCancelledOrClosedFromAnotherThread) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto consumer = HidGetBackend().Open(Paths()[1], kHidAccessRead);
    ASSERT_TRUE(consumer);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "cancel");
        std::atomic<bool> started{false};
        HidIoResult result = HidIoResult::Ok;
        std::thread reader([&] {
            uint8_t buf[5];
            size_t n = 0;
            started = true;
            result = consumer->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        while (!started) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(50ms);
        auto start = Clock::now();
        if (close) {
            consumer->Close();
        } else {
            consumer->CancelIo();
        }
        reader.join();
        EXPECT_LT(Clock::now() - start, 500ms);
        EXPECT_EQ(result, HidIoResult::Cancelled);
    }
    uint8_t buf[5];
    size_t n = 0;
    EXPECT_EQ(consumer->Read(buf, sizeof buf, &n, 0), HidIoResult::Failed);
    EXPECT_FALSE(consumer->GetPreparsedData());
}

TEST_F(HidrawBackendTest, CloseRacingAStartingReadNeverHangs) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    std::string path = Paths()[1];
    for (int i = 0; i < 200; ++i) {
        auto h = HidGetBackend().Open(path, kHidAccessRead);
        ASSERT_TRUE(h);
        HidIoResult result = HidIoResult::Ok;
        std::thread reader([&] {
            uint8_t buf[5];
            size_t n = 0;
            result = h->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        h->Close();
        reader.join();
        EXPECT_NE(result, HidIoResult::Ok);
    }
}

TEST_F(HidrawBackendTest, WriteToADeviceThatTakesNothingTimesOutOrIsCancelled) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto cmd = HidGetBackend().Open(Paths()[0], kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(cmd);
    Bytes command(64, 0);
    command[0] = 4;
    size_t n = 0;
    HidIoResult r = HidIoResult::Ok;
    int written = 0;
    for (; written < 100000 && r == HidIoResult::Ok; ++written) {
        r = cmd->Write(command.data(), command.size(), &n, 20);
    }
    ASSERT_EQ(r, HidIoResult::TimedOut);
    EXPECT_EQ(n, 0u);
    HidIoResult blocked = HidIoResult::Ok;
    std::thread writer([&] {
        size_t count = 0;
        blocked = cmd->Write(command.data(), command.size(), &count, kHidInfinite);
    });
    std::this_thread::sleep_for(50ms);
    cmd->CancelIo();
    writer.join();
    EXPECT_EQ(blocked, HidIoResult::Cancelled);
    // What reached the device is whole reports only.
    EXPECT_EQ(tree_.Received(1), command);
}

TEST_F(HidrawBackendTest, WriteToAVanishedNodeFails) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto cmd = HidGetBackend().Open(Paths()[0], kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(cmd);
    tree_.HangUp(1);
    Bytes command(64, 0);
    command[0] = 4;
    size_t n = 9;
    EXPECT_EQ(cmd->Write(command.data(), command.size(), &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(n, 0u);
    uint8_t buf[64];
    EXPECT_EQ(cmd->Read(buf, sizeof buf, &n, 1000), HidIoResult::Failed);
}

TEST_F(HidrawBackendTest, ReplugGivesANewPathAndTheOldOneNoLongerOpens) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    auto old = Paths();
    auto h = HidGetBackend().Open(old[0], kHidAccessRead);
    ASSERT_TRUE(h);
    ASSERT_TRUE(HidGetBackend().Open(old[0], kHidAccessQuery));

    // Unplugged: the node goes, a blocked read fails, the query open fails.
    HidIoResult result = HidIoResult::Ok;
    std::thread reader([&] {
        uint8_t buf[64];
        size_t n = 0;
        result = h->Read(buf, sizeof buf, &n, kHidInfinite);
    });
    std::this_thread::sleep_for(30ms);
    tree_.HangUp(1);
    tree_.RemoveNode(1);
    reader.join();
    EXPECT_EQ(result, HidIoResult::Failed);
    EXPECT_FALSE(HidGetBackend().Open(old[0], kHidAccessQuery));
    EXPECT_TRUE(Paths().empty());

    // Plugged in again on the same hidraw number: a new instance, a new path.
    tree_.AddNode(1, "0003:0C45:5004.0005", 1, CommandAndConsumer());
    auto fresh = Paths();
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_NE(fresh[0], old[0]);
    EXPECT_FALSE(HidGetBackend().Open(old[0], kHidAccessQuery));
    EXPECT_FALSE(HidGetBackend().Open(old[0], kHidAccessRead));
    EXPECT_TRUE(HidGetBackend().Open(fresh[0], kHidAccessQuery));
}

TEST_F(HidrawBackendTest, OpensOnlyNodesOfTheDevTree) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    const std::string ids = "#vid_0c45&pid_5004&mi_01&col01#0003:0C45:5004.0002";
    const std::string bad[] = {
        tree_.dev() + "/../dev/hidraw1" + ids,
        tree_.dev() + "/hidraw1x" + ids,
        "/etc/passwd" + ids,
        tree_.dev() + "/hidraw1#vid_0c45&pid_5005&mi_01&col01#0003:0C45:5004.0002",
        tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col03#0003:0C45:5004.0002",
        tree_.dev() + "/hidraw1",
    };
    for (const std::string& p : bad) {
        EXPECT_FALSE(HidGetBackend().Open(p, kHidAccessQuery)) << p;
    }
    EXPECT_TRUE(HidGetBackend().Open(tree_.dev() + "/hidraw1" + ids, kHidAccessQuery));
}

TEST(HidDevicePath, BuildAndSplit) {
    std::string p =
        HidMakeDevicePath("/dev/hidraw3", 0x320F, 0x5000, 1, 1, 2, "0003:320F:5000.0007");
    EXPECT_EQ(p, "/dev/hidraw3#vid_320f&pid_5000&mi_01&col02#0003:320F:5000.0007");
    HidDevicePathParts parts;
    ASSERT_TRUE(HidParseDevicePath(p, &parts));
    EXPECT_EQ(parts.node, "/dev/hidraw3");
    EXPECT_EQ(parts.vendorId, 0x320F);
    EXPECT_EQ(parts.productId, 0x5000);
    EXPECT_EQ(parts.interfaceNumber, 1);
    EXPECT_EQ(parts.collection, 1);
    EXPECT_EQ(parts.instance, "0003:320F:5000.0007");
    std::string upper = HidMakeDevicePath("n", 0x0C45, 0x5004, 0, 0, 1, "i", true);
    EXPECT_EQ(upper, "n#VID_0C45&PID_5004&MI_00#i");
    ASSERT_TRUE(HidParseDevicePath(upper, &parts));
    EXPECT_EQ(parts.collection, 0);
    EXPECT_FALSE(HidParseDevicePath("n#vid_0c45&pid_5004#i", &parts));
    EXPECT_FALSE(HidParseDevicePath("n#vid_0c45&pid_5004&mi_00&col00#i", &parts));
    EXPECT_FALSE(HidParseDevicePath("n#vid_0c45&pid_5004&mi_00", &parts));
    // Markers: case-insensitive, hex up to the first other character, 0 when missing.
    EXPECT_EQ(HidPathVendorId("\\\\?\\HID#VID_0C45&PID_5004&MI_01"), 0x0C45);
    EXPECT_EQ(HidPathProductId("\\\\?\\hid#vid_0c45&pid_5004z"), 0x5004);
    EXPECT_EQ(HidPathProductId("no markers"), 0u);
    EXPECT_EQ(HidPathVendorId("hid#vid_10c45&pid_5004"), 0x10C45u);
    EXPECT_EQ(HidPathVendorId("hid#vid_123456789abc&pid_5004"), 0xFFFFFFFFu);
}

}  // namespace
