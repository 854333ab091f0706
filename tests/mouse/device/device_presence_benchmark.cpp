// One arrival or removal of a mouse collection with a full device table of 200 rows: from the
// enumeration poller's pass, through the table, to what the window reads back (the count, the
// present products in order, the current one). Each should stay far under 1 ms.
#include "mouse/device/device_presence.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kPage0 = 0xFF01, kUsage0 = 1, kPage1 = 0xFF02, kUsage1 = 2;

// 200 products with their own ids; the last one's product id is shared by `sameIds` rows at the
// end, as products told apart by their release windows are.
std::unique_ptr<DeviceTable> fullTable(std::uint32_t sameIds = 1) {
    auto table = std::make_unique<DeviceTable>();
    table->count = kMaxDeviceRows;
    for (std::uint32_t i = 0; i < kMaxDeviceRows; ++i) {
        MouseDeviceEntry& row = table->rows[i];
        const bool shared = i >= kMaxDeviceRows - sameIds;
        row.VID = 0x5A58;
        row.PID = shared ? 0x2000 : 0x1000 + i;
        row.USAGEPAGE_0 = kPage0;
        row.USAGE_0 = kUsage0;
        row.USAGEPAGE_1 = kPage1;
        row.USAGE_1 = kUsage1;
        row.PRODUCT_NAME = "PRODUCT " + std::to_string(i);
    }
    return table;
}

HidCollectionRecord collectionOfLastRow(bool second) {
    return {"/dev/hidraw" + std::string(40, '7'),
            0x5A58,
            0x2000,
            0x0100,
            second ? kPage1 : kPage0,
            second ? kUsage1 : kUsage0};
}

// What the window reads after a change.
void readBack(const DeviceTable& table, std::uint32_t& sink) {
    sink += countPresentMice(table);
    const std::vector<std::string> names = presentProductNames(table);
    sink += static_cast<std::uint32_t>(chooseCurrentProduct(names, "PRODUCT 3").size());
}

// Alternately the arrival that completes the last row's mouse and the removal that empties it;
// half of the other rows present. Arg: rows sharing the last row's ids.
void BM_tableChangeOfOneEvent(benchmark::State& state) {
    auto table = fullTable(static_cast<std::uint32_t>(state.range(0)));
    for (std::uint32_t i = 0; i < kMaxDeviceRows; i += 2) {
        if (table->rows[i].PID != 0x2000)
            table->rows[i].found0 = table->rows[i].found1 = 1;
    }
    applyHidInterfaceEvent(*table, {collectionOfLastRow(false), true}, nullptr);
    bool arrive = true;
    std::uint32_t sink = 0;
    for (auto _ : state) {
        applyHidInterfaceEvent(*table, {collectionOfLastRow(true), arrive},
                               [&](std::uint32_t, MousePresenceChange) { readBack(*table, sink); });
        arrive = !arrive;
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_tableChangeOfOneEvent)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// The poller's pass that finds one collection more or less among `range(0)` enumerated ones,
// delivered to the table.
void BM_pollerPassOfOneEvent(benchmark::State& state) {
    auto table = fullTable();
    std::vector<HidCollectionRecord> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back({"/dev/hidraw" + std::to_string(100 + i / 4), 0x046D,
                          static_cast<std::uint16_t>(0xC000 + i / 4), 0x0100, 1,
                          static_cast<std::uint16_t>(i % 4)});
    }
    std::vector<HidCollectionRecord> withMouse = others;
    withMouse.push_back(collectionOfLastRow(false));
    withMouse.push_back(collectionOfLastRow(true));
    std::vector<HidCollectionRecord> withHalf = others;
    withHalf.push_back(collectionOfLastRow(false));
    bool full = false;
    PollingHidNotifier poller([&] { return full ? withMouse : withHalf; }, 60000);
    std::uint32_t sink = 0;
    QObject::connect(
        &poller, &HidDeviceNotifier::interfaceChanged, [&](const HidInterfaceEvent& e) {
            applyHidInterfaceEvent(
                *table, e, [&](std::uint32_t, MousePresenceChange) { readBack(*table, sink); });
        });
    poller.start();
    for (auto _ : state) {
        full = !full;
        poller.poll();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_pollerPassOfOneEvent)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
