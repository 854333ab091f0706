#include "mouse/platform/hid_device_notifier.h"

#include "mouse/platform/udev_hid_notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <optional>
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

TEST(PollingHidNotifier, DoesNotStartWithoutAnEnumerationAndAFailedOneRemovesNothing) {
    std::optional<std::vector<HidCollectionRecord>> present;  // the HID library fails
    PollingHidNotifier poller([&] { return present; }, 60000);
    std::vector<HidInterfaceEvent> events;
    QObject::connect(&poller, &HidDeviceNotifier::interfaceChanged,
                     [&](const HidInterfaceEvent& e) { events.push_back(e); });
    EXPECT_FALSE(poller.start());

    present = std::vector<HidCollectionRecord>{record("/dev/hidraw1", 1, 1)};
    ASSERT_TRUE(poller.start());
    present.reset();
    poller.poll();
    EXPECT_EQ(describe(events), "") << "a failed enumeration is not every device removed";
    present = std::vector<HidCollectionRecord>{record("/dev/hidraw2", 1, 1)};
    poller.poll();
    EXPECT_EQ(describe(events), "-/dev/hidraw1:1/1 +/dev/hidraw2:1/1 ");
}

TEST(HidDeviceNotifierFactory, GivesAStartedNotifierOrNullWhenNothingStarts) {
    auto notifier = createHidDeviceNotifier(
        [] { return std::vector<HidCollectionRecord>{record("/dev/hidraw0", 1, 2)}; });
    ASSERT_TRUE(notifier);
    EXPECT_TRUE(notifier->start());
    EXPECT_EQ(
        createHidDeviceNotifier([] { return std::optional<std::vector<HidCollectionRecord>>(); }),
        nullptr);
}

// A HID library that stands in for hidraw makes no udev events: the variable asks for the poller.
TEST(HidDeviceNotifierFactory, ThePollingVariableGivesThePoller) {
    const auto present = [] {
        return std::vector<HidCollectionRecord>{record("/tmp/sim-node-0", 1, 2)};
    };
    struct Case {
        const char* value;  // nullptr: unset
        bool polling;
    };
    const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        if (c.value)
            qputenv(kHidPollingVariable, c.value);
        else
            qunsetenv(kHidPollingVariable);
        EXPECT_EQ(hidPollingRequested(), c.polling) << (c.value ? c.value : "unset");
        if (c.polling) {
            auto notifier = createHidDeviceNotifier(present);
            EXPECT_NE(dynamic_cast<PollingHidNotifier*>(notifier.get()), nullptr) << c.value;
        }
    }
    qunsetenv(kHidPollingVariable);
}

// The udev monitor's bookkeeping of nodes, fed as the monitor feeds it.
TEST(HidNodeTracker, ReportsEachRecordOfANodeAndOnRemovalWhatItSawArrive) {
    const std::string longNode = "/dev/" + std::string(400, 'n');
    const auto a1 = record("/dev/hidraw2", 0xFF01, 1), a2 = record("/dev/hidraw2", 0xFF02, 2),
               b1 = record(longNode, 1, 2), c1 = record("/dev/hidraw7", 1, 6);
    HidNodeTracker nodes;
    nodes.adopt({c1});
    struct Step {
        const char* what;
        bool added;
        std::string node;
        std::vector<HidCollectionRecord> present;  // the enumeration at an addition
        std::string events;
    };
    const Step steps[] = {
        {"a node present at start goes", false, "/dev/hidraw7", {}, "-/dev/hidraw7:1/6 "},
        {"an unknown node goes", false, "/dev/hidraw7", {}, ""},
        {"a node arrives among others",
         true,
         "/dev/hidraw2",
         {b1, a1, a2},
         "+/dev/hidraw2:65281/1 +/dev/hidraw2:65282/2 "},
        {"a long path arrives whole", true, longNode, {b1, a1, a2}, "+" + longNode + ":1/2 "},
        {"the number is used again without its removal",
         true,
         "/dev/hidraw2",
         {record("/dev/hidraw2", 0xFF01, 1, 0x0300)},
         "-/dev/hidraw2:65281/1 -/dev/hidraw2:65282/2 +/dev/hidraw2:65281/1 "},
        {"removal reports what arrived, not what is enumerated",
         false,
         "/dev/hidraw2",
         {},
         "-/dev/hidraw2:65281/1 "},
        {"a node the enumeration does not list", true, "/dev/hidraw3", {a1}, ""},
        {"nor does it go", false, "/dev/hidraw3", {}, ""},
        {"the long one goes", false, longNode, {}, "-" + longNode + ":1/2 "},
    };
    for (const Step& step : steps) {
        const std::vector<HidInterfaceEvent> events =
            step.added ? nodes.nodeAdded(step.node, step.present) : nodes.nodeRemoved(step.node);
        EXPECT_EQ(describe(events), step.events) << step.what;
    }
}

}  // namespace
