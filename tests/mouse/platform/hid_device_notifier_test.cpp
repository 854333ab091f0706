#include "mouse/platform/hid_device_notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HidCollectionRecord record(const std::string& path, std::uint16_t page, std::uint16_t usage,
                           std::uint16_t release = 0x0100) {
    return {path, 0x5A58, 0x101D, release, page, usage};
}

std::string describe(const std::vector<HidInterfaceEvent>& events) {
    std::string text;
    for (const HidInterfaceEvent& e : events) {
        text += (e.arrived ? "+" : "-") + e.record.path + ":" + std::to_string(e.record.usagePage) +
                "/" + std::to_string(e.record.usage) + " ";
    }
    return text;
}

TEST(HidCollectionDiff, RemovalsFirstThenArrivalsEachInItsListsOrder) {
    const auto a1 = record("/dev/hidraw2", 1, 1), a2 = record("/dev/hidraw2", 2, 2),
               b1 = record("/dev/hidraw5", 1, 1), b2 = record("/dev/hidraw5", 2, 2);
    struct Case {
        const char* what;
        std::vector<HidCollectionRecord> before, after;
        std::string events;
    };
    const Case cases[] = {
        {"nothing changes", {a1, a2}, {a1, a2}, ""},
        {"a node arrives", {a1, a2}, {a1, a2, b1, b2}, "+/dev/hidraw5:1/1 +/dev/hidraw5:2/2 "},
        {"a node leaves", {a1, a2, b1, b2}, {b1, b2}, "-/dev/hidraw2:1/1 -/dev/hidraw2:2/2 "},
        {"one replaces the other",
         {a1, a2},
         {b2, b1},
         "-/dev/hidraw2:1/1 -/dev/hidraw2:2/2 +/dev/hidraw5:2/2 +/dev/hidraw5:1/1 "},
        {"a new release under the same path",
         {a1},
         {record("/dev/hidraw2", 1, 1, 0x0200)},
         "-/dev/hidraw2:1/1 +/dev/hidraw2:1/1 "},
        {"from nothing", {}, {a1}, "+/dev/hidraw2:1/1 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(diffHidCollections(c.before, c.after)), c.events) << c.what;
}

TEST(PollingHidNotifier, ReportsOnlyWhatChangedAfterItStarted) {
    std::vector<HidCollectionRecord> present = {record("/dev/hidraw0", 1, 2)};
    int enumerations = 0;
    PollingHidNotifier poller(
        [&] {
            ++enumerations;
            return present;
        },
        50);
    std::vector<HidInterfaceEvent> events;
    QObject::connect(&poller, &HidDeviceNotifier::interfaceChanged,
                     [&](const HidInterfaceEvent& e) { events.push_back(e); });
    ASSERT_TRUE(poller.start());
    EXPECT_TRUE(poller.start());
    EXPECT_EQ(enumerations, 1);
    poller.poll();
    EXPECT_TRUE(events.empty());

    present.push_back(record("/dev/hidraw3", 0xFF01, 1));
    present.push_back(record("/dev/hidraw3", 0xFF02, 2));
    poller.poll();
    EXPECT_EQ(describe(events), "+/dev/hidraw3:65281/1 +/dev/hidraw3:65282/2 ");

    events.clear();
    present.erase(present.begin() + 1, present.end());
    // The timer polls by itself.
    QSignalSpy spy(&poller, &HidDeviceNotifier::interfaceChanged);
    ASSERT_TRUE(spy.wait(2000));
    while (spy.count() < 2 && spy.wait(2000)) {
    }
    EXPECT_EQ(describe(events), "-/dev/hidraw3:65281/1 -/dev/hidraw3:65282/2 ");
}

}  // namespace
