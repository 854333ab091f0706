#pragma once

// Device-interface notifications from the udev daemon: a libudev monitor on the hidraw
// subsystem, read on the GUI thread through a socket notifier. A node's collections are those the
// enumeration lists with its path. Events come after udev's rules have run, so a node's access
// rights are set when it is reported.

#include "mouse/platform/hid_device_notifier.h"

#include <QSocketNotifier>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct udev;
struct udev_monitor;

// What the monitor reports for hidraw nodes: on a node's arrival one event per enumerated record
// with the node's path, on its removal one per record reported at its arrival (or present when
// tracking began), whatever the enumeration lists by then.
class HidNodeTracker {
public:
    // Takes the records present now as known, reporting nothing.
    void adopt(std::vector<HidCollectionRecord> present);
    // The node appeared: the removals of what it held before (a node number used again without
    // its removal seen), then its arrivals in `present`'s order.
    std::vector<HidInterfaceEvent> nodeAdded(const std::string& devnode,
                                             const std::vector<HidCollectionRecord>& present);
    // The node went: the removals of its known records; nothing for an unknown node.
    std::vector<HidInterfaceEvent> nodeRemoved(const std::string& devnode);

private:
    std::map<std::string, std::vector<HidCollectionRecord>> nodes_;
};

class UdevHidNotifier : public HidDeviceNotifier {
    Q_OBJECT
public:
    explicit UdevHidNotifier(HidEnumerator enumerate, QObject* parent = nullptr);
    ~UdevHidNotifier() override;

    bool start() override;

private:
    void readEvents();
    void report(const std::vector<HidInterfaceEvent>& events);

    HidEnumerator enumerate_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    HidNodeTracker nodes_;
};
