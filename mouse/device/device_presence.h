#pragma once

// Which mice of the device table are present, kept up to date from the device-interface
// notifications of mouse/platform: each notified collection record marks or clears the
// collection of the rows it belongs to. GUI thread, like the table.

#include "mouse/device/device_table.h"
#include "mouse/platform/hid_device_notifier.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The collection a record is of the row: 1 when its usage pair is the row's first, 2 when it is
// the row's second, else 0 (the record is not one of the row's collections).
int collectionOfRow(const MouseDeviceEntry& row, const HidCollectionRecord& record);

enum class MousePresenceChange {
    Complete,  // an arrival left both collections of the row present
    Gone,      // a removal took the last present collection of the row
};

// Applies one arrival or removal to the rows below the table's count whose vendor and product id
// are not 0 and equal the record's, in table order, and calls `changed`(row index, change) for
// each row it completes or empties before it goes on to the next row. A row takes an arrival of
// its collection 1 or 2 whose release lies in its window (path and found flag set, the path
// whole) unless it holds that collection already (a second mouse of the product: the row keeps the
// first), and a removal of the collection it holds under the record's path or under no path
// (found flag cleared). A record of no row's collections, an unrelated device, a release outside
// the window and another mouse of the product going change nothing.
void applyHidInterfaceEvent(
    DeviceTable& table, const HidInterfaceEvent& event,
    const std::function<void(std::uint32_t row, MousePresenceChange change)>& changed);

// The number of rows below the count with both collections present.
std::uint32_t countPresentMice(const DeviceTable& table);

// The product names of those rows, in table order.
std::vector<std::string> presentProductNames(const DeviceTable& table);

// The product that stays or becomes current among the present ones: `stored` when it is among
// them, else the first; empty when none is present.
std::string chooseCurrentProduct(const std::vector<std::string>& present,
                                 const std::string& stored);
