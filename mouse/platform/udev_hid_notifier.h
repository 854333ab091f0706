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

class UdevHidNotifier : public HidDeviceNotifier {
    Q_OBJECT
public:
    explicit UdevHidNotifier(HidEnumerator enumerate, QObject* parent = nullptr);
    ~UdevHidNotifier() override;

    bool start() override;

private:
    void readEvents();
    void nodeAdded(const std::string& devnode);
    void nodeRemoved(const std::string& devnode);

    HidEnumerator enumerate_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    // The collections reported for each node, for its removal.
    std::map<std::string, std::vector<HidCollectionRecord>> nodes_;
};
