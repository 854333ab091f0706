// The device table, enumeration, opening and closing of the mouse's collections, and the
// per-collection input report filter, against the simulated mouse.
#include "tests/mouse/device/hid_fixture.h"

#include <filesystem>

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t productIdOf(hid_device* handle) {
    hid_device_info* info = hid_get_device_info(handle);
    return info ? info->product_id : 0;
}

class DeviceTableTest : public HidTest {};

TEST_F(DeviceTableTest, LoadsAllRowsAndClampsTheCount) {
    TableRow row;
    row.vid = 0x25A7;
    row.pid = 0xFA07;
    row.verMin = 0x0100;
    row.verMax = 0x0200;
    row.page0 = 0xFF00;
    row.usage0 = 0x0E;
    row.page1 = 0xFF01;
    row.usage1 = 0x0F;
    row.name = "6442 3399 \xC3\xA9";
    writeMouseList({row}, 500, 199);
    LoadMouseList();
    EXPECT_EQ(MouseDeviceTable.count, kMaxDeviceRows);
    const MouseDeviceEntry& last = MouseDeviceTable.rows[199];
    EXPECT_EQ(last.VID, 0x25A7u);
    EXPECT_EQ(last.PID, 0xFA07u);
    EXPECT_EQ(last.VER_MIN, 0x0100u);
    EXPECT_EQ(last.VER_MAX, 0x0200u);
    EXPECT_EQ(last.USAGEPAGE_0, 0xFF00u);
    EXPECT_EQ(last.USAGE_0, 0x0Eu);
    EXPECT_EQ(last.USAGEPAGE_1, 0xFF01u);
    EXPECT_EQ(last.USAGE_1, 0x0Fu);
    EXPECT_EQ(last.PRODUCT_NAME, "6442 3399 \xC3\xA9");
    EXPECT_EQ(MouseDeviceTable.rows[0].VID, 0u);

    // Rows beyond the count are loaded too; flags and paths are cleared by every load.
    writeMouseList({row}, 1, 5);
    MouseDeviceTable.rows[5].found0 = 1;
    MouseDeviceTable.rows[5].path0 = "/dev/hidraw7";
    LoadMouseList();
    EXPECT_EQ(MouseDeviceTable.count, 1u);
    EXPECT_EQ(MouseDeviceTable.rows[5].VID, 0x25A7u);
    EXPECT_EQ(MouseDeviceTable.rows[5].found0, 0);
    EXPECT_EQ(MouseDeviceTable.rows[5].path0, "");

    std::filesystem::remove(rootConfigPath().toStdString());
    LoadMouseList();
    EXPECT_EQ(MouseDeviceTable.count, 0u);
    EXPECT_EQ(MouseDeviceTable.rows[199].VID, 0u);
}

TEST_F(DeviceTableTest, ReleaseWindowAcceptsBothEndsAndRejectsOnePast) {
    const struct {
        uint32_t verMin, verMax;
        uint16_t release;
        bool matches;
    } cases[] = {
        {0x0100, 0x0200, 0x0100, true},
        {0x0100, 0x0200, 0x0200, true},
        {0x0100, 0x0200, 0x0150, true},
        {0x0100, 0x0200, 0x0201, false},
        {0x0100, 0x0200, 0x00FF, false},
        {0, 0, 0x0000, true},
        {0, 0, 0xFFFF, true},
        {0x0300, 0, 0x0001, true},
        {0x0200, 0x0100, 0x0150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.verMin << ".." << c.verMax << " release " << c.release);
        simmouse::reset();
        auto mouse = simmouse::plugMouse(0x1234, 0x5678, c.release);
        TableRow row;
        row.verMin = c.verMin;
        row.verMax = c.verMax;
        loadAndEnumerate({row});
        const MouseDeviceEntry& r = MouseDeviceTable.rows[0];
        EXPECT_EQ(r.found0, c.matches ? 1 : 0);
        EXPECT_EQ(r.found1, c.matches ? 1 : 0);
        EXPECT_EQ(r.present(), c.matches);
    }
}

TEST_F(DeviceTableTest, MatchesOnlyTheRowsCollectionsOfInterfaceTwo) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    auto sibling = simmouse::plugMouse(0x1234, 0x9999, 0x0100);  // same vendor, other product
    TableRow same;  // both usage pairs equal: one collection sets both paths
    same.page1 = kPcPage;
    same.usage1 = kPcUsage;
    same.name = "SAME";
    TableRow zero;  // ids 0 match nothing
    zero.vid = 0;
    zero.pid = 0;
    zero.name = "ZERO";
    loadAndEnumerate({TableRow{}, same, zero});

    const MouseDeviceEntry& r = MouseDeviceTable.rows[0];
    EXPECT_TRUE(r.present());
    EXPECT_EQ(r.path0, mouse->path(2));
    EXPECT_EQ(r.path1, mouse->path(2));
    EXPECT_NE(r.path0, mouse->path(0));
    EXPECT_NE(r.path0, mouse->path(1));
    EXPECT_TRUE(MouseDeviceTable.rows[1].present());
    EXPECT_EQ(MouseDeviceTable.rows[1].path1, mouse->path(2));
    EXPECT_FALSE(MouseDeviceTable.rows[2].found0 || MouseDeviceTable.rows[2].found1);

    // A second enumeration after the mouse left keeps the flags (only LoadMouseList clears them).
    simmouse::unplug(mouse);
    ASSERT_EQ(EnumDevices(), 0);
    EXPECT_TRUE(MouseDeviceTable.rows[0].present());
}

TEST_F(DeviceTableTest, CountZeroMatchesAndOpensNothing) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}}, 0);
    EXPECT_FALSE(MouseDeviceTable.rows[0].found0 || MouseDeviceTable.rows[0].found1);
    MouseDeviceTable.rows[0].found0 = MouseDeviceTable.rows[0].found1 = 1;  // even if present
    MouseDeviceTable.rows[0].path0 = MouseDeviceTable.rows[0].path1 = mouse->path(2);
    OpenDevice("KADRIX");
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(simmouse::counters().openCalls, 0);
}

TEST_F(DeviceTableTest, CountAboveTwoHundredWalksTwoHundredRows) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    writeMouseList({TableRow{}}, 500, 199);
    LoadMouseList();
    ASSERT_EQ(EnumDevices(), 0);
    EXPECT_TRUE(MouseDeviceTable.rows[199].present());
    OpenDevice("KADRIX");
    EXPECT_NE(FeatureDeviceHandle, nullptr);
}

TEST_F(DeviceTableTest, InitFailureEnumeratesAndOpensNothing) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    writeMouseList({TableRow{}});
    LoadMouseList();
    simmouse::setInitFails(true);
    EXPECT_EQ(EnumDevices(), -1);
    EXPECT_FALSE(MouseDeviceTable.rows[0].found0);
    MouseDeviceTable.rows[0].found0 = MouseDeviceTable.rows[0].found1 = 1;
    MouseDeviceTable.rows[0].path0 = MouseDeviceTable.rows[0].path1 = mouse->path(2);
    OpenDevice("KADRIX");
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(simmouse::counters().openCalls, 0);
}

class OpenDeviceTest : public HidTest {};

TEST_F(OpenDeviceTest, OpensBothCollectionsAndASecondHandleForTheStatusReader) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}});
    OpenDevice("KADRIX");
    ASSERT_NE(InputDeviceHandle, nullptr);
    ASSERT_NE(FeatureDeviceHandle, nullptr);
    ASSERT_NE(StatusDeviceHandle, nullptr);
    EXPECT_NE(StatusDeviceHandle, FeatureDeviceHandle);
    EXPECT_EQ(simmouse::counters().openHandles, 3);

    CloseDevice();
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(StatusDeviceHandle, nullptr);
    EXPECT_EQ(simmouse::counters().openHandles, 0);
    CloseDevice();  // harmless a second time
    EXPECT_EQ(simmouse::counters().openHandles, 0);

    OpenDevice("kadrix");  // names compare byte for byte
    OpenDevice("KADRIX ");
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(simmouse::counters().openCalls, 3);
    ExitHid();
    EXPECT_EQ(simmouse::counters().exitCalls, 1);
}

TEST_F(OpenDeviceTest, TheLastOfTwoPresentRowsWinsAndNothingLeaks) {
    auto first = simmouse::plugMouse(0x1234, 0x1111, 0x0100);
    auto second = simmouse::plugMouse(0x1234, 0x2222, 0x0100);
    TableRow a, b, absent;
    a.pid = 0x1111;
    b.pid = 0x2222;
    absent.pid = 0x3333;  // named alike but not present: never chosen
    loadAndEnumerate({a, b, absent});
    OpenDevice("KADRIX");
    EXPECT_EQ(productIdOf(InputDeviceHandle), 0x2222);
    EXPECT_EQ(productIdOf(FeatureDeviceHandle), 0x2222);
    EXPECT_EQ(simmouse::counters().openHandles, 3);
    EXPECT_EQ(simmouse::counters().openCalls, 3);

    // Opening again without CloseDevice closes what it replaces.
    OpenDevice("KADRIX");
    EXPECT_EQ(simmouse::counters().openHandles, 3);
    EXPECT_EQ(simmouse::counters().openCalls, 6);
}

TEST_F(OpenDeviceTest, APartialOpenLeavesANullFeatureHandle) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    loadAndEnumerate({TableRow{}});
    simmouse::failOpens([](const std::string&, int index) { return index == 1; });
    OpenDevice("KADRIX");
    EXPECT_NE(InputDeviceHandle, nullptr);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(StatusDeviceHandle, nullptr);
    EXPECT_EQ(simmouse::counters().openHandles, 1);
    CloseDevice();
    EXPECT_EQ(simmouse::counters().openHandles, 0);

    simmouse::failOpens([](const std::string&, int) { return true; });
    OpenDevice("KADRIX");
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
}

TEST_F(OpenDeviceTest, ReleaseNumberComesFromTheEnumerationRecordOfThePath) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0123);
    auto other = simmouse::plugMouse(0x1234, 0x5679, 0x0456);
    EXPECT_EQ(GetReleaseNumber(mouse->path(2).c_str()), 0x0123u);
    EXPECT_EQ(GetReleaseNumber(other->path(0).c_str()), 0x0456u);
    EXPECT_EQ(GetReleaseNumber("/dev/hidraw77"), 0u);
    EXPECT_EQ(GetReleaseNumber(""), 0u);
    EXPECT_EQ(GetReleaseNumber(nullptr), 0u);
}

// ---- per-collection input reports ----

struct FilterCase {
    const char* what;
    simmouse::MouseLayout layout;
    bool writeDescriptor = true;
    std::optional<Bytes> rawDescriptor;
    TableRow row;
};

std::vector<FilterCase> filterCases() {
    std::vector<FilterCase> cases;
    cases.push_back({"descriptor in sysfs", {}, true, std::nullopt, {}});
    FilterCase noFile{"no descriptor: status id fallback", {}, false, std::nullopt, {}};
    cases.push_back(noFile);
    FilterCase broken{
        "truncated descriptor: fallback", {}, true, Bytes{0x06, 0x01, 0xFF, 0x09}, {}};
    cases.push_back(broken);
    FilterCase nested{"row names the nested collection", {}, true, std::nullopt, {}};
    nested.layout.nestedCollection = true;
    nested.row.usage1 = 0x0003;
    cases.push_back(nested);
    FilterCase otherId{"PC reports with id 1", {}, true, std::nullopt, {}};
    otherId.layout.pcReportId = 1;
    cases.push_back(otherId);
    return cases;
}

class CollectionFilterTest : public HidTest {};

TEST_F(CollectionFilterTest, NoHandleSeesTheOtherCollectionsReports) {
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.what);
        simmouse::reset();
        simmouse::DeviceSetup setup = simmouse::mouseSetup(0x1234, 0x5678, 0x0100, c.layout);
        setup.interfaces[2].writeDescriptor = c.writeDescriptor;
        setup.interfaces[2].rawDescriptor = c.rawDescriptor;
        auto mouse = simmouse::plug(setup);
        loadAndEnumerate({c.row});
        OpenDevice("KADRIX");
        ASSERT_NE(InputDeviceHandle, nullptr);
        ASSERT_NE(StatusDeviceHandle, nullptr);

        const uint8_t pc = c.layout.pcReportId;
        mouse->sendInput(
            {8, 0xFF, 0x1F, 0, 0, 0, 0, 0});  // a status report that looks like a PC call
        mouse->sendPcFunction(0x23);
        mouse->sendStatus(1, 2);
        mouse->sendInput({pc, 0x01, 0x02, 0, 0, 0, 0, 0});

        EXPECT_EQ(readCollection(InputDeviceHandle), Bytes({pc, 0xFF, 0x23, 0, 0, 0, 0, 0}));
        EXPECT_EQ(readCollection(InputDeviceHandle), Bytes({pc, 0x01, 0x02, 0, 0, 0, 0, 0}));
        EXPECT_EQ(readCollection(InputDeviceHandle), Bytes());

        EXPECT_EQ(readCollection(StatusDeviceHandle), Bytes({8, 0xFF, 0x1F, 0, 0, 0, 0, 0}));
        EXPECT_EQ(readCollection(StatusDeviceHandle), Bytes({8, 1, 2, 0, 0, 0, 0, 0}));
        EXPECT_EQ(readCollection(StatusDeviceHandle), Bytes());

        // A foreign report alone gives "no report" and leaves nothing in the buffer.
        mouse->sendPcFunction(0x20);
        unsigned char buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(ReadCollectionReport(StatusDeviceHandle, buf, sizeof buf, 30), 0);
        EXPECT_EQ(Bytes(buf, buf + 8), Bytes(8, 0));
        CloseDevice();
        EXPECT_EQ(simmouse::describeViolations(), "");
    }
}

TEST(CollectionFilter, TakesTheIdsOfTheRowsCollectionOrFallsBackOnTheStatusId) {
    const Bytes descriptor =
        simmouse::buildReportDescriptor(simmouse::mouseSetup(1, 2, 3).interfaces[2].collections);
    const CollectionReportFilter pc = collectionFilter(descriptor, 0xFF01, 1, 0);
    EXPECT_TRUE(pc.accepts(6));
    EXPECT_FALSE(pc.accepts(8));
    EXPECT_FALSE(pc.accepts(2));
    const CollectionReportFilter status = collectionFilter(descriptor, 0xFF02, 2, 1);
    EXPECT_TRUE(status.accepts(8));
    EXPECT_FALSE(status.accepts(6));

    const Bytes noIds = simmouse::buildReportDescriptor({{0xFF01, 1, 1, {{0, 8}}, {}, {}}});
    EXPECT_TRUE(collectionFilter(noIds, 0xFF01, 1, 0).acceptAll);

    for (const std::optional<Bytes>& bad :
         {std::optional<Bytes>(), std::optional<Bytes>(Bytes{0xC0}),
          std::optional<Bytes>(descriptor)}) {
        // unreadable, damaged, or without the row's usage pair (0xFF03)
        const CollectionReportFilter c0 = collectionFilter(bad, 0xFF03, 1, 0);
        const CollectionReportFilter c1 = collectionFilter(bad, 0xFF03, 2, 1);
        EXPECT_FALSE(c0.accepts(8));
        EXPECT_TRUE(c0.accepts(6));
        EXPECT_TRUE(c0.accepts(1));
        EXPECT_TRUE(c1.accepts(8));
        EXPECT_FALSE(c1.accepts(6));
    }
}

}  // namespace
