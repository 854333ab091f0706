#include "mouse/device/hid_discovery.h"

#include "mouse/device/device_table.h"
#include "mouse/device/report_descriptor.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/sysfs_report_descriptor.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

hid_device* InputDeviceHandle = nullptr;
hid_device* FeatureDeviceHandle = nullptr;
hid_device* StatusDeviceHandle = nullptr;

namespace {

constexpr uint8_t kStatusReportId = 8;
// Foreign reports drained after the time-out has run out; more than a hidraw queue holds.
constexpr int kDrainLimit = 64;

std::mutex g_filterMutex;
std::vector<std::pair<hid_device*, CollectionReportFilter>> g_filters;

void registerFilter(hid_device* handle, const CollectionReportFilter& filter) {
    if (!handle) {
        return;
    }
    std::lock_guard lock(g_filterMutex);
    g_filters.emplace_back(handle, filter);
}

void unregisterFilter(hid_device* handle) {
    std::lock_guard lock(g_filterMutex);
    std::erase_if(g_filters, [handle](const auto& entry) { return entry.first == handle; });
}

CollectionReportFilter filterOf(hid_device* handle) {
    std::lock_guard lock(g_filterMutex);
    for (const auto& [h, filter] : g_filters) {
        if (h == handle) {
            return filter;
        }
    }
    return {};
}

hid_device* openPath(const std::string& path) {
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle) {
        qCDebug(murionLog).nospace() << "Cannot open " << path.c_str() << ": "
                                     << QString::fromWCharArray(hid_error(nullptr));
    }
    return handle;
}

void closeHandle(hid_device*& handle) {
    if (handle) {
        unregisterFilter(handle);
        hid_close(handle);
        handle = nullptr;
    }
}

}  // namespace

CollectionReportFilter collectionFilter(const std::optional<std::vector<uint8_t>>& descriptor,
                                        uint16_t usagePage, uint16_t usage, int collection) {
    CollectionReportFilter filter;
    if (descriptor) {
        const ReportDescriptorInfo info =
            parseReportDescriptor(descriptor->data(), descriptor->size());
        if (info.ok()) {
            if (!info.usesReportIds) {
                return filter;
            }
            if (const HidTopLevelCollection* c = findCollection(info, usagePage, usage)) {
                filter.acceptAll = false;
                for (uint8_t id : c->inputReportIds) {
                    filter.accepted.set(id);
                }
                return filter;
            }
        }
    }
    filter.acceptAll = false;
    if (collection == 1) {
        filter.accepted.set(kStatusReportId);
    } else {
        filter.accepted.set();
        filter.accepted.reset(kStatusReportId);
    }
    return filter;
}

int EnumDevices() {
    if (hid_init() != 0) {
        return -1;
    }
    hid_device_info* devices = hid_enumerate(0, 0);
    for (const hid_device_info* d = devices; d; d = d->next) {
        for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
            MouseDeviceEntry& row = MouseDeviceTable.rows[i];
            if (d->vendor_id != row.VID || d->product_id != row.PID) {
                continue;
            }
            const bool release = row.acceptsRelease(d->release_number);
            if (d->usage == row.USAGE_0 && d->usage_page == row.USAGEPAGE_0 && release) {
                row.path0 = d->path ? d->path : "";
                row.found0 = 1;
            }
            if (d->usage == row.USAGE_1 && d->usage_page == row.USAGEPAGE_1 && release) {
                row.path1 = d->path ? d->path : "";
                row.found1 = 1;
            }
        }
    }
    hid_free_enumeration(devices);
    return 0;
}

void OpenDevice(const char* productName) {
    if (!productName || hid_init() != 0 || MouseDeviceTable.count == 0) {
        return;
    }
    const MouseDeviceEntry* chosen = nullptr;
    for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
        const MouseDeviceEntry& row = MouseDeviceTable.rows[i];
        if (row.PRODUCT_NAME == productName && row.present()) {
            chosen = &row;
        }
    }
    if (!chosen) {
        return;
    }
    const MouseDeviceEntry row = *chosen;
    CloseDevice();

    InputDeviceHandle = openPath(row.path0);
    FeatureDeviceHandle = openPath(row.path1);
    StatusDeviceHandle = FeatureDeviceHandle ? openPath(row.path1) : nullptr;

    const auto descriptor0 = sysfs::readReportDescriptor(row.path0);
    const auto descriptor1 =
        row.path1 == row.path0 ? descriptor0 : sysfs::readReportDescriptor(row.path1);
    if (!descriptor0 || !descriptor1) {
        qCDebug(murionLog).nospace()
            << "No report descriptor for " << row.path0.c_str() << " / " << row.path1.c_str()
            << "; input reports are told apart by the status report id only";
    }
    const auto filter0 = collectionFilter(descriptor0, static_cast<uint16_t>(row.USAGEPAGE_0),
                                          static_cast<uint16_t>(row.USAGE_0), 0);
    const auto filter1 = collectionFilter(descriptor1, static_cast<uint16_t>(row.USAGEPAGE_1),
                                          static_cast<uint16_t>(row.USAGE_1), 1);
    registerFilter(InputDeviceHandle, filter0);
    registerFilter(FeatureDeviceHandle, filter1);
    registerFilter(StatusDeviceHandle, filter1);
}

void CloseDevice() {
    closeHandle(InputDeviceHandle);
    closeHandle(FeatureDeviceHandle);
    closeHandle(StatusDeviceHandle);
}

void ExitHid() {
    hid_exit();
}

unsigned GetReleaseNumber(const char* path) {
    if (!path) {
        return 0;
    }
    unsigned release = 0;
    hid_device_info* devices = hid_enumerate(0, 0);
    for (const hid_device_info* d = devices; d; d = d->next) {
        if (d->path && std::strcmp(d->path, path) == 0) {
            release = d->release_number;
            break;
        }
    }
    hid_free_enumeration(devices);
    return release;
}

int ReadCollectionReport(hid_device* handle, unsigned char* data, size_t length, int timeoutMs) {
    if (!handle || !data || length == 0) {
        return -1;
    }
    const CollectionReportFilter filter = filterOf(handle);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int drainedAfterDeadline = 0;
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            wait = static_cast<int>(std::max<long long>(left, 0));
        }
        const int n = hid_read_timeout(handle, data, length, wait);
        if (n <= 0) {
            std::memset(data, 0, length);
            return n;
        }
        if (filter.accepts(data[0])) {
            return n;
        }
        std::memset(data, 0, length);
        if (wait == 0 && ++drainedAfterDeadline > kDrainLimit) {
            return 0;
        }
    }
}
