// What the hidraw backend does beyond the HID contract (hid_contract_test.cpp): sysfs
// enumeration and its faults, the paths it opens, nodes that are no sockets, the path helpers.
#include "keyboard/platform/hid/linux/hidraw_backend.h"

#include "tests/keyboard/platform/hid/fake_hidraw_tree.h"
#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace hidtest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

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

TEST_F(HidrawBackendTest, EnumeratesEveryCollectionOfEveryNodeInMinorOrder) {
    tree_.AddNode(0, "0003:0C45:5004.0001", 0, BootKeyboard(false));
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    tree_.AddNode(2, "0003:0C45:5004.0003", 2, {0x05, 0x01, 0x09});  // broken: skipped
    tree_.AddNode(10, "0003:0C45:5005.0004", 3, ConsumerCollection(true), 0x0C45, 0x5005);
    auto paths = Paths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], tree_.dev() + "/hidraw0#vid_0c45&pid_5004&mi_00#0003:0C45:5004.0001");
    EXPECT_EQ(paths[1], tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col01#0003:0C45:5004.0002");
    EXPECT_EQ(paths[2], tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col02#0003:0C45:5004.0002");
    EXPECT_EQ(paths[3], tree_.dev() + "/hidraw10#vid_0c45&pid_5005&mi_03#0003:0C45:5005.0004");
}

TEST_F(HidrawBackendTest, MissingSysfsFailsTheEnumeration) {
    HidrawBackend::Options o = MakeOptions();
    o.sysfsRoot = tree_.sys() + "/nowhere";
    HidrawBackend broken(o);
    EXPECT_FALSE(broken.GetInterfaces());
    fs::remove_all(tree_.sys() + "/class/hidraw");  // no hidraw nodes at all: an empty list
    EXPECT_TRUE(Paths().empty());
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

// The monitor's presence check: once a full open has checked a path, a query-only open is a stat
// of its node, and sysfs is read again only when the node is gone or another file.
TEST_F(HidrawBackendTest, QueryOfAKnownPathLooksOnlyAtItsNode) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    const std::string path =
        tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col01#0003:0C45:5004.0002";
    const std::string entry =
        fs::canonical(tree_.sys() + "/class/hidraw/hidraw1/device").string() + "/report_descriptor";
    auto command = HidGetBackend().Open(path, kHidAccessRead | kHidAccessWrite);
    ASSERT_TRUE(command);

    // sysfs unreadable: a query of the known path still answers, from its node alone.
    fs::rename(entry, entry + ".away");
    auto query = HidGetBackend().Open(path, kHidAccessQuery);
    ASSERT_TRUE(query);
    HidAttributes attributes;
    EXPECT_TRUE(query->GetAttributes(&attributes));
    EXPECT_EQ(attributes.productId, 0x5004);
    EXPECT_FALSE(HidGetBackend().Open(
        tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col02#0003:0C45:5004.0002",
        kHidAccessQuery))
        << "a path never opened whole is checked in sysfs";
    fs::rename(entry + ".away", entry);

    // Unplugged, and plugged in again on the same node as a new instance: the node is another
    // file, so sysfs decides, and the old path is gone.
    tree_.RemoveNode(1);
    EXPECT_FALSE(HidGetBackend().Open(path, kHidAccessQuery));
    tree_.AddNode(1, "0003:0C45:5004.0005", 1, CommandAndConsumer());
    EXPECT_FALSE(HidGetBackend().Open(path, kHidAccessQuery));
    EXPECT_TRUE(HidGetBackend().Open(
        tree_.dev() + "/hidraw1#vid_0c45&pid_5004&mi_01&col01#0003:0C45:5004.0005",
        kHidAccessQuery));
}

// A real node is a character device: transfers use read(2) and write(2). Packet-mode pipes keep
// report boundaries and cut a report to the read buffer, as hidraw does.
TEST_F(HidrawBackendTest, NodesThatAreNoSocketsUseReadAndWrite) {
    tree_.AddNode(1, "0003:0C45:5004.0002", 1, CommandAndConsumer());
    int toHost[2], fromHost[2];
    ASSERT_EQ(pipe2(toHost, O_DIRECT | O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromHost, O_DIRECT | O_CLOEXEC), 0);
    HidrawBackend::Options o = MakeOptions();
    o.openNode = [&](const std::string&, int flags) {
        int fd = ::dup((flags & O_ACCMODE) == O_RDONLY ? toHost[0] : fromHost[1]);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | (flags & O_NONBLOCK));
        return fd;
    };
    HidrawBackend pipes(o);
    const std::string command = Paths()[0];
    auto reader = pipes.Open(command, kHidAccessRead);
    auto writer = pipes.Open(command, kHidAccessWrite);
    ASSERT_TRUE(reader && writer);

    Bytes consumer = {0x03, 0x02, 0x04, 0x00, 0x00};
    Bytes reply(64, 0);
    reply[0] = 4;
    reply[1] = 1;
    ASSERT_EQ(::write(toHost[1], consumer.data(), consumer.size()), ssize_t(consumer.size()));
    ASSERT_EQ(::write(toHost[1], reply.data(), reply.size()), ssize_t(reply.size()));
    uint8_t buf[64];
    size_t n = 0;
    ASSERT_EQ(reader->Read(buf, sizeof buf, &n, 0), HidIoResult::Ok);  // the consumer one skipped
    EXPECT_EQ(Bytes(buf, buf + n), reply);
    EXPECT_EQ(reader->Read(buf, sizeof buf, &n, 0), HidIoResult::TimedOut);
    std::thread late([&] {
        std::this_thread::sleep_for(20ms);
        reply[1] = 2;
        [[maybe_unused]] ssize_t w = ::write(toHost[1], reply.data(), reply.size());
    });
    ASSERT_EQ(reader->Read(buf, sizeof buf, &n, 1000), HidIoResult::Ok);
    late.join();
    EXPECT_EQ(buf[1], 2);

    Bytes out(64, 0);
    out[0] = 4;
    out[3] = 3;
    ASSERT_EQ(writer->Write(out.data(), out.size(), &n, 1000), HidIoResult::Ok);
    uint8_t got[64];
    ASSERT_EQ(::read(fromHost[0], got, sizeof got), ssize_t(sizeof got));
    EXPECT_EQ(Bytes(got, got + 64), out);
    // A node that takes nothing: once it is full, a write waits and times out.
    HidIoResult r = HidIoResult::Ok;
    for (int i = 0; i < 1000 && r == HidIoResult::Ok; ++i) {
        r = writer->Write(out.data(), out.size(), &n, 20);
    }
    EXPECT_EQ(r, HidIoResult::TimedOut);
    reader->Close();
    writer->Close();
    for (int fd : {toHost[0], toHost[1], fromHost[0], fromHost[1]}) {
        ::close(fd);
    }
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
