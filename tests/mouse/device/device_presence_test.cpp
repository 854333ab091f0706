// Notified collection records against the device table: which rows they mark and clear, the
// changes reported to the window, the present mice and the choice of the current one; then the
// same through the enumeration poller over the simulated mouse.
#include "mouse/device/device_presence.h"

#include "mouse/device/hid_collections.h"
#include "tests/mouse/device/hid_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Change {
    std::uint32_t row;
    MousePresenceChange change;
    bool operator==(const Change&) const = default;
};

std::vector<Change> apply(DeviceTable& table, const HidCollectionRecord& r, bool arrived) {
    std::vector<Change> changes;
    applyHidInterfaceEvent(table, {r, arrived}, [&](std::uint32_t row, MousePresenceChange c) {
        changes.push_back({row, c});
    });
    return changes;
}

MouseDeviceEntry row(std::uint32_t vid, std::uint32_t pid, const std::string& name,
                     std::uint32_t verMin = 0, std::uint32_t verMax = 0) {
    MouseDeviceEntry e;
    e.VID = vid;
    e.PID = pid;
    e.VER_MIN = verMin;
    e.VER_MAX = verMax;
    e.USAGEPAGE_0 = kPcPage;
    e.USAGE_0 = kPcUsage;
    e.USAGEPAGE_1 = kStatusPage;
    e.USAGE_1 = kStatusUsage;
    e.PRODUCT_NAME = name;
    return e;
}

// The first collection of a mouse at `path`, or with `second` its other one.
HidCollectionRecord collection(const std::string& path, std::uint16_t vid, std::uint16_t pid,
                               bool second, std::uint16_t release = 0x0100) {
    if (second)
        return {path, vid, pid, release, kStatusPage, kStatusUsage};
    return {path, vid, pid, release, kPcPage, kPcUsage};
}

class DevicePresence : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = std::make_unique<DeviceTable>();
        table_->rows[0] = row(0x1234, 0x5678, "KADRIX");
        table_->rows[1] = row(0x25A7, 0xFA07, "X418", 0x0100, 0x0200);
        table_->rows[2] = row(0x1234, 0x9999, "6247 3325");
        table_->count = 3;
    }
    DeviceTable& table() { return *table_; }
    std::unique_ptr<DeviceTable> table_;
};

TEST_F(DevicePresence, CollectionIsTheRowsFirstOrSecondUsagePairElseZero) {
    const MouseDeviceEntry& r = table().rows[0];
    struct Case {
        std::uint16_t page, usage;
        int collection;
    };
    const Case cases[] = {
        {kPcPage, kPcUsage, 1},     {kStatusPage, kStatusUsage, 2},
        {kPcPage, kStatusUsage, 0}, {kStatusPage, kPcUsage, 0},
        {0x0001, 0x0002, 0},  // the boot mouse interface of the same device
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collectionOfRow(r, {"/dev/hidraw1", 0x1234, 0x5678, 0, c.page, c.usage}),
                  c.collection)
            << c.page << "/" << c.usage;
    }
}

TEST_F(DevicePresence, ArrivalOfBothCollectionsCompletesTheRowAndTheSecondRemovalEmptiesIt) {
    const auto first = collection("/dev/hidraw4", 0x1234, 0x5678, false);
    const auto second = collection("/dev/hidraw4", 0x1234, 0x5678, true);
    EXPECT_EQ(apply(table(), second, true), std::vector<Change>{});
    EXPECT_EQ(table().rows[0].found1, 1);
    EXPECT_EQ(table().rows[0].path1, "/dev/hidraw4");
    EXPECT_EQ(countPresentMice(table()), 0u);
    EXPECT_EQ(apply(table(), first, true),
              (std::vector<Change>{{0, MousePresenceChange::Complete}}));
    EXPECT_EQ(table().rows[0].path0, "/dev/hidraw4");
    EXPECT_EQ(countPresentMice(table()), 1u);
    EXPECT_EQ(table().rows[2].found0 + table().rows[2].found1, 0) << "other product id";

    // The first removal takes one collection; the mouse is gone with the second.
    EXPECT_EQ(apply(table(), first, false), std::vector<Change>{});
    EXPECT_EQ(table().rows[0].found0, 0);
    EXPECT_EQ(countPresentMice(table()), 0u);
    EXPECT_EQ(apply(table(), second, false), (std::vector<Change>{{0, MousePresenceChange::Gone}}));
    // A removal seen twice reports nothing more.
    EXPECT_EQ(apply(table(), second, false), std::vector<Change>{});
}

TEST_F(DevicePresence, RecordsOfNoRowChangeNothing) {
    // A mouse connected, so that a stray removal would show as a change.
    apply(table(), collection("/dev/hidraw4", 0x1234, 0x5678, false), true);
    apply(table(), collection("/dev/hidraw4", 0x1234, 0x5678, true), true);
    // Empty rows below and beyond the count: ids 0 must not match an unrelated device.
    table().rows[3] = MouseDeviceEntry{};
    table().rows[3].PRODUCT_NAME = "EMPTY";
    table().count = 4;
    table().rows[10] = row(0x0BDA, 0x0001, "BEYOND THE COUNT");
    const DeviceTable before = table();

    struct Case {
        const char* what;
        HidCollectionRecord record;
    };
    const Case cases[] = {
        {"unrelated device with ids 0", {"/dev/hidraw9", 0, 0, 0, 1, 2}},
        {"ids and usages 0, as an empty row has them", {"/dev/hidraw9", 0, 0, 0, 0, 0}},
        {"unrelated device with ids 0 and the mouse's usages",
         {"/dev/hidraw9", 0, 0, 0, kPcPage, kPcUsage}},
        {"unrelated device", {"/dev/hidraw9", 0x046D, 0xC077, 0x0100, 1, 2}},
        {"the mouse's own boot interface", {"/dev/hidraw2", 0x1234, 0x5678, 0x0100, 1, 2}},
        {"a row beyond the count", collection("/dev/hidraw8", 0x0BDA, 0x0001, false)},
        {"release above the window", collection("/dev/hidraw7", 0x25A7, 0xFA07, false, 0x0201)},
        {"release below the window", collection("/dev/hidraw7", 0x25A7, 0xFA07, true, 0x0099)},
        {"the mouse's collection under another path (a second mouse of the product)",
         collection("/dev/hidraw5", 0x1234, 0x5678, false)},
        {"the mouse's other collection under another path",
         collection("/dev/hidraw5", 0x1234, 0x5678, true)},
    };
    for (const Case& c : cases) {
        for (bool arrived : {false, true}) {
            EXPECT_EQ(apply(table(), c.record, arrived), std::vector<Change>{})
                << c.what << (arrived ? " arriving" : " removed");
        }
    }
    for (std::uint32_t i = 0; i < kMaxDeviceRows; ++i) {
        const MouseDeviceEntry &a = table().rows[i], &b = before.rows[i];
        EXPECT_TRUE(a.found0 == b.found0 && a.found1 == b.found1 && a.path0 == b.path0 &&
                    a.path1 == b.path1)
            << "row " << i;
    }
    EXPECT_EQ(countPresentMice(table()), 1u);
}

TEST_F(DevicePresence, TwoMiceOfOneProductTheRowStaysWithTheFirstUntilItGoes) {
    const auto firstA = collection("/dev/hidraw4", 0x1234, 0x5678, false);
    const auto secondA = collection("/dev/hidraw4", 0x1234, 0x5678, true);
    const auto firstB = collection("/dev/hidraw7", 0x1234, 0x5678, false);
    const auto secondB = collection("/dev/hidraw7", 0x1234, 0x5678, true);
    apply(table(), firstA, true);
    EXPECT_EQ(apply(table(), secondA, true),
              (std::vector<Change>{{0, MousePresenceChange::Complete}}));
    // The second mouse neither takes the row nor completes it again.
    EXPECT_EQ(apply(table(), firstB, true), std::vector<Change>{});
    EXPECT_EQ(apply(table(), secondB, true), std::vector<Change>{});
    EXPECT_EQ(table().rows[0].path0, "/dev/hidraw4");
    EXPECT_EQ(table().rows[0].path1, "/dev/hidraw4");
    // Unplugging it leaves the first one present.
    EXPECT_EQ(apply(table(), firstB, false), std::vector<Change>{});
    EXPECT_EQ(apply(table(), secondB, false), std::vector<Change>{});
    EXPECT_EQ(countPresentMice(table()), 1u);
    // Unplugging the first empties the row.
    apply(table(), firstA, false);
    EXPECT_EQ(apply(table(), secondA, false),
              (std::vector<Change>{{0, MousePresenceChange::Gone}}));

    // A row marked present without a path takes the removal of either path.
    table().rows[0].found0 = table().rows[0].found1 = 1;
    table().rows[0].path0.clear();
    table().rows[0].path1.clear();
    apply(table(), firstB, false);
    EXPECT_EQ(apply(table(), secondB, false),
              (std::vector<Change>{{0, MousePresenceChange::Gone}}));
}

TEST_F(DevicePresence, ReleaseWindowEndsAreAcceptedAndALongPathIsKeptWhole) {
    const std::string path = "/dev/" + std::string(600, 'p') + "/hidraw3";
    EXPECT_EQ(apply(table(), collection(path, 0x25A7, 0xFA07, false, 0x0100), true),
              std::vector<Change>{});
    EXPECT_EQ(apply(table(), collection(path, 0x25A7, 0xFA07, true, 0x0200), true),
              (std::vector<Change>{{1, MousePresenceChange::Complete}}));
    EXPECT_EQ(table().rows[1].path0, path);
    EXPECT_EQ(table().rows[1].path1, path);
    EXPECT_EQ(apply(table(), collection(path, 0x25A7, 0xFA07, true, 0x0200), false),
              std::vector<Change>{});
    EXPECT_EQ(apply(table(), collection(path, 0x25A7, 0xFA07, false, 0x0100), false),
              (std::vector<Change>{{1, MousePresenceChange::Gone}}));
}

TEST_F(DevicePresence, EveryRowWithTheIdsIsVisitedInOrderAndToldBeforeTheNext) {
    // Two rows for one product id, told apart by their release windows, and a duplicate.
    table().rows[0] = row(0x1234, 0x5678, "OLD", 0x0001, 0x00FF);
    table().rows[1] = row(0x1234, 0x5678, "NEW", 0x0100, 0x01FF);
    table().rows[2] = row(0x1234, 0x5678, "NEW AGAIN", 0x0100, 0x01FF);
    apply(table(), collection("/dev/hidraw1", 0x1234, 0x5678, false), true);
    std::vector<std::string> seen;
    applyHidInterfaceEvent(table(), {collection("/dev/hidraw1", 0x1234, 0x5678, true), true},
                           [&](std::uint32_t i, MousePresenceChange) {
                               // Later rows are untouched when an earlier one is told.
                               seen.push_back(table().rows[i].PRODUCT_NAME + " present " +
                                              std::to_string(countPresentMice(table())));
                           });
    EXPECT_EQ(seen, (std::vector<std::string>{"NEW present 1", "NEW AGAIN present 2"}));
    EXPECT_EQ(table().rows[0].found0 + table().rows[0].found1, 0);
    EXPECT_EQ(presentProductNames(table()), (std::vector<std::string>{"NEW", "NEW AGAIN"}));
}

TEST_F(DevicePresence, PresentMiceInTableOrderAndTheCurrentProductChosenAmongThem) {
    for (std::uint32_t i : {2u, 0u}) {
        const MouseDeviceEntry& r = table().rows[i];
        const std::string path = "/dev/hidraw" + std::to_string(i);
        apply(table(), collection(path, r.VID, r.PID, false), true);
        apply(table(), collection(path, r.VID, r.PID, true), true);
    }
    table().rows[5] = table().rows[1];  // present beyond the count: not a connected mouse
    table().rows[5].found0 = table().rows[5].found1 = 1;
    EXPECT_EQ(presentProductNames(table()), (std::vector<std::string>{"KADRIX", "6247 3325"}));
    EXPECT_EQ(countPresentMice(table()), 2u);

    struct Case {
        std::vector<std::string> present;
        std::string stored, chosen;
    };
    const Case cases[] = {
        {{"KADRIX", "6247 3325"}, "6247 3325", "6247 3325"},
        {{"KADRIX", "6247 3325"}, "X418", "KADRIX"},
        {{"KADRIX", "6247 3325"}, "", "KADRIX"},
        {{"6247 3325"}, "KADRIX", "6247 3325"},
        {{}, "KADRIX", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseCurrentProduct(c.present, c.stored), c.chosen) << c.stored;
}

// The poller over the simulated mouse: its three interfaces share the ids, and only the two
// collections of interface 2 count.
class PresenceThroughThePoller : public HidTest {};

TEST_F(PresenceThroughThePoller, PlugAndUnplugCompleteAndEmptyTheRowOnce) {
    writeMouseList({TableRow{}, TableRow{0x1234, 0x9999, 0, 0, kPcPage, kPcUsage, kStatusPage,
                                         kStatusUsage, "OTHER"}});
    LoadMouseList();
    ASSERT_EQ(EnumDevices(), 0);
    PollingHidNotifier poller(enumerateHidCollections, 60000);
    std::vector<Change> changes;
    QObject::connect(&poller, &HidDeviceNotifier::interfaceChanged,
                     [&](const HidInterfaceEvent& e) {
                         applyHidInterfaceEvent(MouseDeviceTable, e,
                                                [&](std::uint32_t i, MousePresenceChange c) {
                                                    changes.push_back({i, c});
                                                });
                     });
    ASSERT_TRUE(poller.start());

    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    poller.poll();
    EXPECT_EQ(changes, (std::vector<Change>{{0, MousePresenceChange::Complete}}));
    EXPECT_EQ(MouseDeviceTable.rows[0].path0, mouse->path(2));
    EXPECT_EQ(MouseDeviceTable.rows[0].path1, mouse->path(2));

    changes.clear();
    simmouse::unplug(mouse);
    poller.poll();
    EXPECT_EQ(changes, (std::vector<Change>{{0, MousePresenceChange::Gone}}));
    EXPECT_EQ(countPresentMice(MouseDeviceTable), 0u);
}

TEST_F(PresenceThroughThePoller,
       AMousePresentAtStartIsReportedGoneAndTheLibraryFailingIsNoRemoval) {
    auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    writeMouseList({TableRow{}});
    LoadMouseList();
    ASSERT_EQ(EnumDevices(), 0);
    ASSERT_EQ(countPresentMice(MouseDeviceTable), 1u);
    PollingHidNotifier poller(enumerateHidCollections, 60000);
    std::vector<Change> changes;
    QObject::connect(&poller, &HidDeviceNotifier::interfaceChanged,
                     [&](const HidInterfaceEvent& e) {
                         applyHidInterfaceEvent(MouseDeviceTable, e,
                                                [&](std::uint32_t i, MousePresenceChange c) {
                                                    changes.push_back({i, c});
                                                });
                     });
    ASSERT_TRUE(poller.start());
    simmouse::setInitFails(true);
    poller.poll();
    EXPECT_EQ(changes, std::vector<Change>{});
    EXPECT_EQ(countPresentMice(MouseDeviceTable), 1u);
    simmouse::setInitFails(false);
    simmouse::unplug(mouse);
    poller.poll();
    EXPECT_EQ(changes, (std::vector<Change>{{0, MousePresenceChange::Gone}}));
}

}  // namespace
