// The simulated mouse itself: what it enumerates, which reports it accepts, how it delivers
// input reports and how it reports misuse.
#include "sim/mouse/sim_mouse.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using simmouse::ViolationKind;
using Bytes = std::vector<uint8_t>;

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { simmouse::reset(); }
    void TearDown() override { simmouse::reset(); }

    static size_t violationCount(ViolationKind kind) {
        size_t n = 0;
        for (const auto& v : simmouse::violations()) {
            n += v.kind == kind;
        }
        return n;
    }
};

Bytes featureReport(uint8_t id, std::initializer_list<uint8_t> head) {
    Bytes r(simmouse::featureReportSize(id) ? simmouse::featureReportSize(id) : 16, 0);
    r[0] = id;
    size_t i = 1;
    for (uint8_t b : head) {
        r[i++] = b;
    }
    return r;
}

int send(hid_device* h, const Bytes& r) {
    return hid_send_feature_report(h, r.data(), r.size());
}

TEST_F(SimulatorTest, EnumeratesOneRecordPerCollectionWithTheNodePath) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0105);
    auto other = simmouse::plug(simmouse::mouseSetup(0x1234, 0x9999, 0x0001));
    hid_device_info* list = hid_enumerate(0x1234, 0x5678);
    struct Want {
        int iface;
        uint16_t page, usage;
    } want[] = {{0, 0x01, 0x02}, {0, 0x01, 0x01}, {1, 0x01, 0x06},
                {1, 0x0C, 0x01}, {2, 0xFF01, 1},  {2, 0xFF02, 2}};
    size_t i = 0;
    for (hid_device_info* d = list; d; d = d->next, ++i) {
        ASSERT_LT(i, std::size(want));
        EXPECT_EQ(d->path, mouse->path(want[i].iface));
        EXPECT_EQ(d->interface_number, want[i].iface);
        EXPECT_EQ(d->usage_page, want[i].page);
        EXPECT_EQ(d->usage, want[i].usage);
        EXPECT_EQ(d->release_number, 0x0105);
        EXPECT_EQ(d->product_id, 0x5678);
        EXPECT_EQ(d->bus_type, HID_API_BUS_USB);
    }
    EXPECT_EQ(i, std::size(want));
    EXPECT_EQ(simmouse::counters().liveEnumerations, 1);
    hid_free_enumeration(list);
    EXPECT_EQ(simmouse::counters().liveEnumerations, 0);
    hid_free_enumeration(list);  // freed twice
    EXPECT_EQ(violationCount(ViolationKind::BadEnumeration), 1u);

    hid_device_info* all = hid_enumerate(0, 0);
    size_t records = 0;
    for (hid_device_info* d = all; d; d = d->next) {
        ++records;
    }
    EXPECT_EQ(records, 12u);
    hid_free_enumeration(all);
    EXPECT_EQ(hid_enumerate(0x4321, 0), nullptr);
}

TEST_F(SimulatorTest, WritesTheReportDescriptorsIntoTheFakeSysfsTree) {
    simmouse::DeviceSetup setup = simmouse::mouseSetup(1, 2, 3);
    setup.interfaces[1].writeDescriptor = false;
    setup.interfaces[0].rawDescriptor = Bytes{0x05, 0x01};
    auto mouse = simmouse::plug(setup);
    auto file = [](const std::string& path) {
        return simmouse::sysfsRoot() + "/class/hidraw/" + path.substr(5) +
               "/device/report_descriptor";
    };
    const std::string vendor = file(mouse->path(2));
    std::ifstream in(vendor, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, simmouse::buildReportDescriptor(setup.interfaces[2].collections));
    EXPECT_FALSE(std::filesystem::exists(file(mouse->path(1))));
    std::ifstream raw(file(mouse->path(0)), std::ios::binary);
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>()),
              (Bytes{0x05, 0x01}));
    simmouse::unplug(mouse);
    EXPECT_FALSE(std::filesystem::exists(vendor));
    EXPECT_EQ(mouse->path(2), "");
}

TEST_F(SimulatorTest, AcceptsOnlyTheReportsOfTheMouseProtocol) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    ASSERT_NE(h, nullptr);

    Bytes trailing = featureReport(2, {0xF3, 0x20, 0x00, 0x02, 0, 0, 0, 1, 2});
    trailing[11] = 9;
    Bytes longReport = featureReport(2, {0xF5, 0x00});
    longReport.resize(64);
    const struct {
        const char* what;
        Bytes bytes;
    } refused[] = {
        {"id 2 of 64 bytes", longReport},
        {"id 3 of 16 bytes", Bytes{3, 0xF5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown id", featureReport(5, {0xF5, 0x00})},
        {"9 data bytes in id 2", featureReport(2, {0xF3, 0x20, 0x00, 0x09})},
        {"write of 0 bytes", featureReport(2, {0xF3, 0x20, 0x00, 0x00})},
        {"bytes 5..7 set", featureReport(2, {0xF3, 0x20, 0x00, 0x01, 0, 1, 0, 7})},
        {"bytes after the data", trailing},
        {"write past the memory", featureReport(3, {0xF3, 0xFC, 0x1F, 0x08})},
        {"apply flag 3", featureReport(2, {0xF1, 0x02, 0x03})},
        {"apply byte 2 not 2", featureReport(2, {0xF1, 0x01, 0x01})},
        {"apply with a length", featureReport(2, {0xF1, 0x02, 0x01, 0x01})},
        {"batch mark 2", featureReport(2, {0xF5, 0x02})},
        {"unknown command", featureReport(2, {0xF2, 0x20, 0x00, 0x01})},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        simmouse::clearViolations();
        EXPECT_EQ(send(h, c.bytes), -1);
        EXPECT_EQ(violationCount(ViolationKind::Protocol), 1u);
        EXPECT_NE(mouse->log().back().problem, "");
    }
    EXPECT_EQ(mouse->acceptedFeatureReports().size(), 0u);
    EXPECT_FALSE(mouse->written(0x20));
    EXPECT_EQ(mouse->byte(0x20), simmouse::kMemoryFill);
    simmouse::clearViolations();

    EXPECT_EQ(send(h, featureReport(2, {0xF5, 0x00})), 16);
    EXPECT_TRUE(mouse->inBatch());
    EXPECT_EQ(send(h, featureReport(2, {0xF3, 0x32, 0x00, 0x06, 0, 0, 0, 8, 0, 4, 0, 2, 0})), 16);
    EXPECT_EQ(send(h, featureReport(3, {0xF3, 0x20, 0x00, 0x0A, 0, 0, 0, 5, 0, 6})), 64);
    EXPECT_EQ(send(h, featureReport(2, {0xF1, 0x02, 0x08})), 16);
    EXPECT_EQ(send(h, featureReport(2, {0xF1, 0x02, 0x10})), 16);
    Bytes block = featureReport(4, {0xF3, 0x78, 0x04, 200});
    block[8] = 6;
    block[207] = 0x42;
    EXPECT_EQ(send(h, block), 1024);
    EXPECT_EQ(send(h, featureReport(2, {0xF5, 0x01})), 16);
    EXPECT_FALSE(mouse->inBatch());
    EXPECT_EQ(mouse->bytes(0x32, 6), (Bytes{8, 0, 4, 0, 2, 0}));
    EXPECT_EQ(mouse->word(0x20), 5);
    EXPECT_EQ(mouse->word(0x22), 6);
    EXPECT_EQ(mouse->byte(0x478), 6);
    EXPECT_EQ(mouse->byte(0x478 + 199), 0x42);
    EXPECT_TRUE(mouse->written(0x478 + 199));
    EXPECT_FALSE(mouse->written(0x478 + 200));
    EXPECT_EQ(mouse->byte(0x38), simmouse::kMemoryFill);
    EXPECT_EQ(mouse->applies(), (Bytes{0x08, 0x10}));
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);

    // A get feature report answers with the last accepted report of its id.
    unsigned char reply[16] = {2};
    EXPECT_EQ(hid_get_feature_report(h, reply, sizeof reply), 16);
    EXPECT_EQ(Bytes(reply, reply + 3), (Bytes{2, 0xF5, 0x01}));

    // Feature reports on another interface of the mouse are refused.
    hid_device* pointer = hid_open_path(mouse->path(0).c_str());
    EXPECT_EQ(send(pointer, featureReport(2, {0xF5, 0x00})), -1);
    EXPECT_EQ(violationCount(ViolationKind::Protocol), 1u);
    simmouse::clearViolations();

    const auto log = mouse->log();
    for (size_t i = 1; i < log.size(); ++i) {
        EXPECT_LE(log[i - 1].time, log[i].time);
    }
    hid_close(pointer);
    hid_close(h);
    EXPECT_EQ(simmouse::counters().openHandles, 0);
    EXPECT_EQ(simmouse::violations().size(), 0u);
}

TEST_F(SimulatorTest, DeliversEveryInputReportToEveryHandleOfTheNode) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* a = hid_open_path(mouse->path(2).c_str());
    hid_device* b = hid_open_path(mouse->path(2).c_str());
    hid_device* pointer = hid_open_path(mouse->path(0).c_str());
    unsigned char buf[8] = {};
    EXPECT_EQ(hid_read_timeout(a, buf, sizeof buf, 0), 0);  // nothing yet
    EXPECT_EQ(hid_read_timeout(a, buf, sizeof buf, 20), 0);

    mouse->sendPcFunction(0x23);
    mouse->sendStatus(2, 4);
    for (hid_device* h : {a, b}) {
        ASSERT_EQ(hid_read_timeout(h, buf, sizeof buf, 0), 8);
        EXPECT_EQ(Bytes(buf, buf + 3), (Bytes{6, 0xFF, 0x23}));
        ASSERT_EQ(hid_read(h, buf, sizeof buf), 8);
        EXPECT_EQ(Bytes(buf, buf + 3), (Bytes{8, 2, 4}));
    }
    EXPECT_EQ(hid_set_nonblocking(pointer, 1), 0);
    EXPECT_EQ(hid_read(pointer, buf, sizeof buf), 0);

    // A short buffer gets the start of the report; a full queue drops the newer reports.
    mouse->sendStatus(9, 0, 4, 16);
    EXPECT_EQ(hid_read_timeout(a, buf, 3, 0), 3);
    for (size_t i = 0; i < simmouse::kInputQueueLimit + 5; ++i) {
        mouse->sendInput({8, 1, static_cast<uint8_t>(i)});
    }
    EXPECT_EQ(mouse->droppedInputReports(), 2 * 5u + 1);  // b still holds the 9 report
    ASSERT_EQ(hid_read_timeout(a, buf, sizeof buf, 0), 3);
    EXPECT_EQ(buf[2], 0);

    simmouse::unplug(mouse);
    EXPECT_EQ(hid_read_timeout(a, buf, sizeof buf, 1000), -1);
    EXPECT_EQ(send(a, featureReport(2, {0xF5, 0x00})), -1);
    EXPECT_EQ(hid_open_path(mouse->path(2).c_str()), nullptr);
    hid_close(a);
    hid_close(b);
    hid_close(pointer);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();
}

TEST_F(SimulatorTest, AHandleKeeps63UnreadReportsAndLosesTheNewestWhenFull) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    ASSERT_NE(h, nullptr);
    unsigned char buf[8] = {};
    auto readAll = [&] {
        Bytes numbers;
        while (hid_read_timeout(h, buf, sizeof buf, 0) == 3)
            numbers.push_back(buf[2]);
        return numbers;
    };
    Bytes first63;
    for (uint8_t i = 0; i < 64; ++i) {
        mouse->sendInput({8, 1, i});
        if (i < 63)
            first63.push_back(i);
    }
    EXPECT_EQ(mouse->droppedInputReports(), 1u) << "the 64th report finds the queue full";

    // One report read makes room for exactly one more.
    ASSERT_EQ(hid_read_timeout(h, buf, sizeof buf, 0), 3);
    EXPECT_EQ(buf[2], 0);
    mouse->sendInput({8, 1, 100});
    mouse->sendInput({8, 1, 101});
    EXPECT_EQ(mouse->droppedInputReports(), 2u);
    Bytes kept(first63.begin() + 1, first63.end());
    kept.push_back(100);
    EXPECT_EQ(readAll(), kept);
    hid_close(h);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();
}

TEST_F(SimulatorTest, InjectsFailuresAndUnplugging) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    const std::string path = mouse->path(2);
    simmouse::failOpens([](const std::string&, int index) { return index == 1; });
    hid_device* h = hid_open_path(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(hid_open_path(path.c_str()), nullptr);
    EXPECT_NE(std::wstring(hid_error(nullptr)).find(L"Permission denied"), std::wstring::npos);
    EXPECT_EQ(hid_open_path("/dev/hidraw99"), nullptr);

    mouse->failReport(1);
    const Bytes write = featureReport(2, {0xF3, 0x2C, 0x00, 0x02, 0, 0, 0, 3, 0});
    EXPECT_EQ(send(h, featureReport(2, {0xF5, 0x00})), 16);
    EXPECT_EQ(send(h, write), -1);
    EXPECT_EQ(mouse->log().back().problem, "injected failure");
    EXPECT_EQ(mouse->byte(0x2C), simmouse::kMemoryFill);
    EXPECT_NE(std::wstring(hid_error(h)), L"Success");
    EXPECT_EQ(send(h, write), 16);
    EXPECT_EQ(mouse->byte(0x2C), 3);
    EXPECT_EQ(std::wstring(hid_error(h)), L"Success");

    mouse->unplugAtReport(4);
    EXPECT_EQ(send(h, write), 16);
    EXPECT_EQ(send(h, write), -1);
    EXPECT_FALSE(mouse->plugged());
    EXPECT_EQ(hid_get_device_info(h), nullptr);
    hid_close(h);

    simmouse::setInitFails(true);
    EXPECT_EQ(hid_init(), -1);
    EXPECT_EQ(hid_enumerate(0, 0), nullptr);
    simmouse::setInitFails(false);
    EXPECT_EQ(hid_init(), 0);
    EXPECT_EQ(simmouse::counters().initCalls, 2);
    EXPECT_EQ(simmouse::violations().size(), 0u) << simmouse::describeViolations();
}

TEST_F(SimulatorTest, FlagsCallsOnNullClosedAndForeignHandles) {
    auto mouse = simmouse::plugMouse(1, 2, 3);
    hid_device* h = hid_open_path(mouse->path(2).c_str());
    hid_device_info* info = hid_get_device_info(h);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->path, mouse->path(2));
    EXPECT_EQ(info->usage_page, 0xFF01);
    hid_close(h);
    unsigned char buf[16] = {2};
    EXPECT_EQ(hid_read_timeout(h, buf, 8, 0), -1);
    hid_close(h);
    EXPECT_EQ(hid_send_feature_report(nullptr, buf, 16), -1);
    hid_close(nullptr);  // allowed, as in hidapi
    hid_device* bogus = reinterpret_cast<hid_device*>(buf);
    EXPECT_EQ(hid_set_nonblocking(bogus, 1), -1);
    EXPECT_EQ(violationCount(ViolationKind::UseAfterClose), 1u);
    EXPECT_EQ(violationCount(ViolationKind::DoubleClose), 1u);
    EXPECT_EQ(violationCount(ViolationKind::NullHandle), 1u);
    EXPECT_EQ(violationCount(ViolationKind::UnknownHandle), 1u);
}

}  // namespace
