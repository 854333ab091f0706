#include "mouse/platform/hid_device_notifier.h"

#include "mouse/platform/udev_hid_notifier.h"

#include <QDebug>

#include <unistd.h>
#include <algorithm>
#include <utility>

namespace {

bool contains(const std::vector<HidCollectionRecord>& records, const HidCollectionRecord& r) {
    return std::any_of(records.begin(), records.end(),
                       [&r](const HidCollectionRecord& x) { return x == r; });
}

}  // namespace

std::vector<HidInterfaceEvent> diffHidCollections(const std::vector<HidCollectionRecord>& before,
                                                  const std::vector<HidCollectionRecord>& after) {
    std::vector<HidInterfaceEvent> events;
    for (const HidCollectionRecord& r : before) {
        if (!contains(after, r))
            events.push_back({r, false});
    }
    for (const HidCollectionRecord& r : after) {
        if (!contains(before, r))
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

std::unique_ptr<HidDeviceNotifier> createHidDeviceNotifier(const HidEnumerator& enumerate) {
    if (udevDaemonRunning()) {
        auto monitor = std::make_unique<UdevHidNotifier>(enumerate);
        if (monitor->start())
            return monitor;
        qDebug() << "The udev monitor did not start; HID devices are polled instead";
    }
    auto poller = std::make_unique<PollingHidNotifier>(enumerate);
    if (poller->start())
        return poller;
    qDebug() << "HID devices cannot be enumerated; plugging is not noticed";
    return nullptr;
}
