#include "mouse/device/hid_collections.h"

#include <algorithm>
#include <hidapi/hidapi.h>
#include <utility>

std::optional<std::vector<HidCollectionRecord>> enumerateHidCollections() {
    if (hid_init() != 0)
        return std::nullopt;
    std::vector<HidCollectionRecord> records;
    hid_device_info* devices = hid_enumerate(0, 0);
    for (const hid_device_info* d = devices; d; d = d->next) {
        HidCollectionRecord r;
        r.path = d->path ? d->path : "";
        r.vendorId = d->vendor_id;
        r.productId = d->product_id;
        r.release = d->release_number;
        r.usagePage = d->usage_page;
        r.usage = d->usage;
        if (std::find(records.begin(), records.end(), r) == records.end())
            records.push_back(std::move(r));
    }
    hid_free_enumeration(devices);
    return records;
}
