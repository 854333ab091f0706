#include "mouse/device/device_presence.h"

#include <algorithm>

int collectionOfRow(const MouseDeviceEntry& row, const HidCollectionRecord& record) {
    if (record.usagePage == row.USAGEPAGE_0 && record.usage == row.USAGE_0)
        return 1;
    if (record.usagePage == row.USAGEPAGE_1 && record.usage == row.USAGE_1)
        return 2;
    return 0;
}

namespace {

// Marks an arrived collection; true when the row has both collections now. A collection the row
// holds already keeps its path: that is a second mouse of the product, and the row stays with the
// first (whose handles the window may have open).
bool markArrival(MouseDeviceEntry& row, int collection, const HidCollectionRecord& r) {
    if (!row.acceptsRelease(r.release))
        return false;
    if ((collection == 1 ? row.found0 : row.found1) == 1)
        return false;
    if (collection == 1) {
        row.path0 = r.path;
        row.found0 = 1;
    } else {
        row.path1 = r.path;
        row.found1 = 1;
    }
    return row.present();
}

// Clears a removed collection that the row holds under the record's path (or under no path);
// true when that was its last one. Only the notification that removes the second of the two
// collections counts; the removal of another mouse of the product changes nothing.
bool markRemoval(MouseDeviceEntry& row, int collection, const HidCollectionRecord& r) {
    if (!row.acceptsRelease(r.release))
        return false;
    std::int32_t& found = collection == 1 ? row.found0 : row.found1;
    const std::string& path = collection == 1 ? row.path0 : row.path1;
    const std::int32_t other = collection == 1 ? row.found1 : row.found0;
    if (found != 1 || (!path.empty() && path != r.path))
        return false;
    found = 0;
    return other == 0;
}

}  // namespace

void applyHidInterfaceEvent(
    DeviceTable& table, const HidInterfaceEvent& event,
    const std::function<void(std::uint32_t row, MousePresenceChange change)>& changed) {
    const HidCollectionRecord& r = event.record;
    if (r.vendorId == 0 || r.productId == 0)
        return;
    const std::uint32_t count = std::min(table.count, kMaxDeviceRows);
    for (std::uint32_t i = 0; i < count; ++i) {
        MouseDeviceEntry& row = table.rows[i];
        if (row.VID != r.vendorId || row.PID != r.productId)
            continue;
        const int collection = collectionOfRow(row, r);
        if (collection == 0)
            continue;
        if (event.arrived) {
            if (markArrival(row, collection, r) && changed)
                changed(i, MousePresenceChange::Complete);
        } else if (markRemoval(row, collection, r) && changed) {
            changed(i, MousePresenceChange::Gone);
        }
    }
}

std::uint32_t countPresentMice(const DeviceTable& table) {
    const std::uint32_t count = std::min(table.count, kMaxDeviceRows);
    return static_cast<std::uint32_t>(
        std::count_if(table.rows.begin(), table.rows.begin() + count,
                      [](const MouseDeviceEntry& row) { return row.present(); }));
}

std::vector<std::string> presentProductNames(const DeviceTable& table) {
    std::vector<std::string> names;
    const std::uint32_t count = std::min(table.count, kMaxDeviceRows);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (table.rows[i].present())
            names.push_back(table.rows[i].PRODUCT_NAME);
    }
    return names;
}

std::string chooseCurrentProduct(const std::vector<std::string>& present,
                                 const std::string& stored) {
    if (present.empty())
        return {};
    if (std::find(present.begin(), present.end(), stored) != present.end())
        return stored;
    return present.front();
}
