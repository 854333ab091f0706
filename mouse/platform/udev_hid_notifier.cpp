#include "mouse/platform/udev_hid_notifier.h"

#include <libudev.h>

#include <QDebug>

#include <cstring>
#include <utility>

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
    for (HidCollectionRecord& r : enumerate_())
        nodes_[r.path].push_back(std::move(r));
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
            if (std::strcmp(action, "add") == 0)
                nodeAdded(devnode);
            else if (std::strcmp(action, "remove") == 0)
                nodeRemoved(devnode);
        }
        udev_device_unref(device);
    }
}

void UdevHidNotifier::nodeAdded(const std::string& devnode) {
    nodeRemoved(devnode);  // a node number used again without its removal seen
    std::vector<HidCollectionRecord> records;
    for (HidCollectionRecord& r : enumerate_()) {
        if (r.path == devnode)
            records.push_back(std::move(r));
    }
    nodes_[devnode] = records;
    for (const HidCollectionRecord& r : records)
        emit interfaceChanged({r, true});
}

void UdevHidNotifier::nodeRemoved(const std::string& devnode) {
    const auto found = nodes_.find(devnode);
    if (found == nodes_.end())
        return;
    const std::vector<HidCollectionRecord> records = std::move(found->second);
    nodes_.erase(found);
    for (const HidCollectionRecord& r : records)
        emit interfaceChanged({r, false});
}
