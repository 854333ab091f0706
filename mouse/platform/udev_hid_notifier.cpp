#include "mouse/platform/udev_hid_notifier.h"

#include <QDebug>

#include <cstring>
#include <libudev.h>
#include <utility>

void HidNodeTracker::adopt(std::vector<HidCollectionRecord> present) {
    nodes_.clear();
    for (HidCollectionRecord& r : present)
        nodes_[r.path].push_back(std::move(r));
}

std::vector<HidInterfaceEvent> HidNodeTracker::nodeAdded(
    const std::string& devnode, const std::vector<HidCollectionRecord>& present) {
    std::vector<HidInterfaceEvent> events = nodeRemoved(devnode);
    std::vector<HidCollectionRecord> records;
    for (const HidCollectionRecord& r : present) {
        if (r.path == devnode) {
            records.push_back(r);
            events.push_back({r, true});
        }
    }
    if (!records.empty())
        nodes_[devnode] = std::move(records);
    return events;
}

std::vector<HidInterfaceEvent> HidNodeTracker::nodeRemoved(const std::string& devnode) {
    std::vector<HidInterfaceEvent> events;
    const auto found = nodes_.find(devnode);
    if (found == nodes_.end())
        return events;
    for (const HidCollectionRecord& r : found->second)
        events.push_back({r, false});
    nodes_.erase(found);
    return events;
}

UdevHidNotifier::UdevHidNotifier(HidEnumerator enumerate, QObject* parent)
    : HidDeviceNotifier(parent), enumerate_(std::move(enumerate)) {}

UdevHidNotifier::~UdevHidNotifier() {
    notifier_.reset();
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

bool UdevHidNotifier::start() {
    if (notifier_)
        return true;
    if (!udev_)
        udev_ = udev_new();
    if (!udev_)
        return false;
    if (!monitor_)
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_)
        return false;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return false;
    }
    // What is there now, so that its removal can be reported.
    std::optional<std::vector<HidCollectionRecord>> present = enumerate_();
    if (!present)
        return false;
    nodes_.adopt(std::move(*present));
    notifier_ =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UdevHidNotifier::readEvents);
    return true;
}

void UdevHidNotifier::readEvents() {
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* devnode = udev_device_get_devnode(device);
        if (action && devnode) {
            if (std::strcmp(action, "add") == 0) {
                // An enumeration that fails reports the node's removal only.
                report(nodes_.nodeAdded(devnode,
                                        enumerate_().value_or(std::vector<HidCollectionRecord>{})));
            } else if (std::strcmp(action, "remove") == 0) {
                report(nodes_.nodeRemoved(devnode));
            }
        }
        udev_device_unref(device);
    }
}

void UdevHidNotifier::report(const std::vector<HidInterfaceEvent>& events) {
    for (const HidInterfaceEvent& e : events)
        emit interfaceChanged(e);
}
