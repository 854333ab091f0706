#pragma once

// Device-interface notifications for HID devices: one event per HID collection that appears or
// disappears, as the HID library enumerates them (path, ids, usage pair, release), the
// enumeration given by the caller. On Linux every collection of a hidraw node carries the node's
// path ("/dev/hidrawN"). Events reach their receivers on the GUI thread.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One enumerated HID collection.
struct HidCollectionRecord {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t release = 0;  // bcdDevice
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    bool operator==(const HidCollectionRecord&) const = default;
};

struct HidInterfaceEvent {
    HidCollectionRecord record;
    bool arrived = false;  // false: removed
};

class HidDeviceNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Begins watching; a second call changes nothing and answers as the first. False when it
    // cannot (nothing will be reported). GUI thread.
    virtual bool start() = 0;

signals:
    void interfaceChanged(const HidInterfaceEvent& event);
};

// Every collection present now, in the enumeration's order; nullopt when the HID library cannot
// enumerate at all (it does not start), which is not the same as no device present.
using HidEnumerator = std::function<std::optional<std::vector<HidCollectionRecord>>()>;

// The removals (records of `before` missing from `after`, in `before`'s order) and then the
// arrivals (records of `after` missing from `before`, in `after`'s order). Records are the same
// collection when path and usage pair agree; a record whose ids or release changed counts as
// removed and arrived.
std::vector<HidInterfaceEvent> diffHidCollections(const std::vector<HidCollectionRecord>& before,
                                                  const std::vector<HidCollectionRecord>& after);

// The fallback where no udev daemon announces devices: enumerates every `intervalMs` and reports
// the differences. What is present when it starts is not reported, but its removal is. It does not
// start when the enumeration fails; an enumeration that fails later reports nothing (no device
// counts as removed for it).
class PollingHidNotifier : public HidDeviceNotifier {
    Q_OBJECT
public:
    explicit PollingHidNotifier(HidEnumerator enumerate, int intervalMs = 1000,
                                QObject* parent = nullptr);
    bool start() override;
    // One poll at once (the timer's work).
    void poll();

private:
    HidEnumerator enumerate_;
    QTimer timer_;
    std::vector<HidCollectionRecord> known_;
};

// True when a udev daemon runs (its control socket exists), so that its monitor sees devices.
bool udevDaemonRunning();

// Set to anything but "0", it makes createHidDeviceNotifier poll even where a udev daemon runs:
// devices that udev never sees (a HID library standing in for hidraw) are noticed too.
inline constexpr char kHidPollingVariable[] = "MURION_HID_POLLING";
bool hidPollingRequested();

// A started notifier: the udev monitor on hidraw when a udev daemon runs, the monitor starts and
// polling is not requested, else the enumeration poller when it starts. Null when neither
// starts. GUI thread.
std::unique_ptr<HidDeviceNotifier> createHidDeviceNotifier(const HidEnumerator& enumerate);
