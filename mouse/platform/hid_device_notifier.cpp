#include "mouse/platform/hid_device_notifier.h"

#include "mouse/platform/debug_log.h"
#include "mouse/platform/udev_hid_notifier.h"

#include <QDebug>
#include <QtGlobal>

#include <algorithm>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

auto key(const HidCollectionRecord& r) {
    return std::tie(r.path, r.usagePage, r.usage, r.vendorId, r.productId, r.release);
}

// The records in key order, for lookups in logarithmic time.
std::vector<const HidCollectionRecord*> sorted(const std::vector<HidCollectionRecord>& records) {
    std::vector<const HidCollectionRecord*> order;
    order.reserve(records.size());
    for (const HidCollectionRecord& r : records)
        order.push_back(&r);
    std::sort(order.begin(), order.end(),
              [](const HidCollectionRecord* a, const HidCollectionRecord* b) {
                  return key(*a) < key(*b);
              });
    return order;
}

bool contains(const std::vector<const HidCollectionRecord*>& order, const HidCollectionRecord& r) {
    const auto found =
        std::lower_bound(order.begin(), order.end(), r,
                         [](const HidCollectionRecord* a, const HidCollectionRecord& b) {
                             return key(*a) < key(b);
                         });
    return found != order.end() && **found == r;
}

}  // namespace

std::vector<HidInterfaceEvent> diffHidCollections(const std::vector<HidCollectionRecord>& before,
                                                  const std::vector<HidCollectionRecord>& after) {
    std::vector<HidInterfaceEvent> events;
    const std::vector<const HidCollectionRecord*> beforeOrder = sorted(before);
    const std::vector<const HidCollectionRecord*> afterOrder = sorted(after);
    for (const HidCollectionRecord& r : before) {
        if (!contains(afterOrder, r))
            events.push_back({r, false});
    }
    for (const HidCollectionRecord& r : after) {
        if (!contains(beforeOrder, r))
            events.push_back({r, true});
    }
    return events;
}

PollingHidNotifier::PollingHidNotifier(HidEnumerator enumerate, int intervalMs, QObject* parent)
    : HidDeviceNotifier(parent), enumerate_(std::move(enumerate)) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &PollingHidNotifier::poll);
}

bool PollingHidNotifier::start() {
    if (timer_.isActive())
        return true;
    std::optional<std::vector<HidCollectionRecord>> present = enumerate_();
    if (!present)
        return false;
    known_ = std::move(*present);
    timer_.start();
    return true;
}

void PollingHidNotifier::poll() {
    std::optional<std::vector<HidCollectionRecord>> now = enumerate_();
    if (!now)
        return;
    const std::vector<HidInterfaceEvent> events = diffHidCollections(known_, *now);
    known_ = std::move(*now);
    for (const HidInterfaceEvent& e : events)
        emit interfaceChanged(e);
}

bool udevDaemonRunning() {
    return ::access("/run/udev/control", F_OK) == 0;
}

bool hidPollingRequested() {
    return qEnvironmentVariableIsSet(kHidPollingVariable) &&
           qEnvironmentVariable(kHidPollingVariable) != QLatin1String("0");
}

std::unique_ptr<HidDeviceNotifier> createHidDeviceNotifier(const HidEnumerator& enumerate) {
    if (!hidPollingRequested() && udevDaemonRunning()) {
        auto monitor = std::make_unique<UdevHidNotifier>(enumerate);
        if (monitor->start())
            return monitor;
        qCDebug(murionLog) << "The udev monitor did not start; HID devices are polled instead";
    }
    auto poller = std::make_unique<PollingHidNotifier>(enumerate);
    if (poller->start())
        return poller;
    qCDebug(murionLog) << "HID devices cannot be enumerated; plugging is not noticed";
    return nullptr;
}
