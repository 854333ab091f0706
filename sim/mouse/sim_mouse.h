#pragma once

// The simulated mouse: hidapi's C functions (declared by the installed hidapi.h) backed by
// simulated HID devices, linked into test binaries in place of libhidapi. It behaves as hidapi
// 0.13.1's Linux hidraw backend: one node ("/dev/hidrawN") per USB interface, one enumeration
// record per collection usage of the node (all with the node's path), every open handle of a
// node receives every input report of that node.
//
// Tests script it through this control API: plug and unplug devices, send input reports, make
// reports or opens fail, hold its answers back, read the device memory and the timed report
// log, and check the list of violations (bad reports, calls on closed or null handles, a handle
// closed while a read is pending on it, two threads inside calls on one handle). Everything is
// thread-safe.
//
// Its parts: mouse_firmware.* (feature reports, memory, log), sim_hidraw_bus.* (nodes, handles,
// input queues, the fake sysfs tree, this control API), sim_hidapi.cpp (the C functions).

#include <chrono>
#include <cstdint>
#include <functional>
#include <hidapi/hidapi.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simmouse {

// One report of a collection: report id (0 = the descriptor uses no report ids) and the number
// of data bytes after the id.
struct ReportSetup {
    uint8_t id = 0;
    uint16_t bytes = 0;
};

// A collection of a report descriptor. Every collection appears as one enumeration record of
// its node, nested ones included (as hidapi 0.13.1 reports them).
struct CollectionSetup {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint8_t type = 1;  // 0 physical, 1 application, 2 logical
    std::vector<ReportSetup> inputs;
    std::vector<ReportSetup> features;
    std::vector<CollectionSetup> children;
};

struct InterfaceSetup {
    int number = 0;
    std::vector<CollectionSetup> collections;  // top level, in descriptor order
    // Bytes of the report descriptor in the fake sysfs tree; built from `collections` when unset.
    std::optional<std::vector<uint8_t>> rawDescriptor;
    bool writeDescriptor = true;  // false: the node has no readable report_descriptor
};

struct DeviceSetup {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;  // bcdDevice
    std::wstring manufacturer = L"ZARVEX";
    std::wstring product = L"Gaming Mouse";
    std::wstring serial;
    hid_bus_type bus = HID_API_BUS_USB;
    std::vector<InterfaceSetup> interfaces;
    int protocolInterface = 2;  // interface whose feature reports drive the mouse memory; -1 none
};

// The interface-2 layout of a simulated mouse.
struct MouseLayout {
    uint16_t pcUsagePage = 0xFF01;  // collection 0: PC-function requests
    uint16_t pcUsage = 0x0001;
    uint8_t pcReportId = 6;
    uint16_t statusUsagePage = 0xFF02;  // collection 1: status reports and feature reports
    uint16_t statusUsage = 0x0002;
    bool nestedCollection = false;  // a nested logical collection (usage 3) in collection 1
};

constexpr uint8_t kStatusReportId = 8;
constexpr size_t kMemorySize = 8192;
constexpr uint8_t kMemoryFill = 0xA5;
// Input reports an open handle keeps unread: hidraw's ring of 64 slots holds 63, and a report
// that finds it full is lost (the ones already queued stay).
constexpr size_t kInputQueueLimit = 63;

// A mouse as the supported products show themselves on USB: interface 0 a boot mouse (with a
// nested pointer collection), interface 1 a keyboard (id 1) and a consumer control (id 2),
// interface 2 the two vendor collections of `layout` (input ids pcReportId and 8 of 7 data
// bytes; feature ids 2, 3, 4 of 15, 63, 1023 data bytes).
DeviceSetup mouseSetup(uint16_t vendorId, uint16_t productId, uint16_t release,
                       const MouseLayout& layout = {});

// A report descriptor with the given top-level collections (8-bit fields, one usage each).
std::vector<uint8_t> buildReportDescriptor(const std::vector<CollectionSetup>& collections);

// Feature report size for a report id of the mouse protocol: 16, 64, 1024; 0 for other ids.
size_t featureReportSize(uint8_t reportId);

enum class ReportKind { SetFeature, GetFeature, Output };

struct LoggedReport {
    std::chrono::steady_clock::time_point time;
    ReportKind kind = ReportKind::SetFeature;
    int handle = 0;  // id of the handle (1, 2, ... in order of opening)
    std::thread::id thread;
    std::vector<uint8_t> bytes;
    int result = 0;       // what the hidapi call returned
    std::string problem;  // why it was refused (protocol violation, injected failure, unplugged)
};

enum class ViolationKind {
    Protocol,         // a feature report the mouse does not accept
    NullHandle,       // a call with a null hid_device (real hidapi crashes)
    UnknownHandle,    // a pointer that hid_open_path never returned
    UseAfterClose,    // a call on a closed handle
    DoubleClose,      // hid_close of a closed handle
    CloseDuringRead,  // hid_close while another thread waits in a read on the handle
    ConcurrentUse,    // two threads inside calls on one handle at once
    BadEnumeration,   // hid_free_enumeration of a list that is not (or no longer) live
};

struct Violation {
    ViolationKind kind;
    std::string what;
};

class Bus;

// A plugged (or formerly plugged) device. The object stays valid after unplugging for checks.
class Device {
public:
    explicit Device(DeviceSetup setup);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceSetup& setup() const { return setup_; }
    // hidraw path of an interface; empty when the device has no such interface or is unplugged.
    std::string path(int interfaceNumber) const;
    bool plugged() const;

    // Device memory as the feature reports wrote it (initially kMemoryFill everywhere).
    uint8_t byte(size_t address) const;
    uint16_t word(size_t address) const;  // little-endian
    std::vector<uint8_t> bytes(size_t address, size_t length) const;
    bool written(size_t address) const;    // a write command has written this byte
    std::vector<uint8_t> applies() const;  // apply flags in the order they came
    int batchBegins() const;
    int batchEnds() const;
    bool inBatch() const;  // a batch begin came without its end

    // Every set/get feature report that reached the device, accepted or not, in order.
    std::vector<LoggedReport> log() const;
    std::vector<LoggedReport> acceptedFeatureReports()
        const;  // set feature reports with result >= 0
    void clearLog();

    // Delivers an input report to every handle open on the node of the interface.
    void sendInput(const std::vector<uint8_t>& report, int interfaceNumber = 2);
    // [pcReportId, 0xFF, function, 0...] and [8, kind, b2, b3, 0, b5, 0, 0] on interface 2.
    void sendPcFunction(uint8_t function);
    void sendStatus(uint8_t kind, uint8_t b2, uint8_t b3 = 0, uint8_t b5 = 0);
    size_t droppedInputReports() const;  // reports lost to full handle queues

    // Failure injection for set feature reports. `index` counts the set feature reports that
    // reached this device since it was plugged (0-based). A failing report returns -1 and
    // changes nothing. The predicates run with the simulator locked: they must not call it.
    void failReports(std::function<bool(size_t index, const std::vector<uint8_t>& report)> when);
    void failReport(size_t index);
    void failReportsFrom(size_t index);
    // Report number `index` and everything after it fail because the device is unplugged then.
    void unplugAtReport(size_t index);
    void clearFailures();

    struct State;  // the simulator's own

private:
    friend class Bus;
    DeviceSetup setup_;
    std::unique_ptr<State> state_;
};

// Plugs a device in: creates its nodes and the report descriptors of the fake sysfs tree.
std::shared_ptr<Device> plug(const DeviceSetup& setup);
std::shared_ptr<Device> plugMouse(uint16_t vendorId, uint16_t productId, uint16_t release,
                                  const MouseLayout& layout = {});
// Unplugs: the nodes disappear, blocked reads return -1, later calls on its handles fail.
void unplug(const std::shared_ptr<Device>& device);
// Unplugs everything and forgets every handle, violation, counter and failure setting.
void reset();

// Nodes plugged from now on are named prefix + their number ("/dev/hidraw" until set, and after
// reset): a path of another form has no sysfs folder a program could look up.
void setNodePathPrefix(const std::string& prefix);

// Root of the fake sysfs tree: <root>/class/hidraw/hidrawN/device/report_descriptor.
std::string sysfsRoot();

std::vector<Violation> violations();
void clearViolations();
std::string describeViolations();  // one line per violation, for test messages

struct Counters {
    int initCalls = 0;
    int exitCalls = 0;
    bool initialised = false;
    int openCalls = 0;
    int openHandles = 0;       // opened and not yet closed
    int liveEnumerations = 0;  // lists from hid_enumerate not yet freed
    int readCalls = 0;         // hid_read and hid_read_timeout calls
};
Counters counters();

// A mouse that does not answer yet: while held, every hid_send_feature_report and
// hid_get_feature_report call waits inside the simulator, on its caller's thread, until the
// hold is released; then it goes on as usual. reset() releases the hold.
void holdFeatureReports(bool hold);
// The feature report calls waiting in the hold now.
int heldFeatureReportCalls();

// hid_init (and the implicit initialisation of hid_enumerate and hid_open_path) fails.
void setInitFails(bool fails);
// hid_open_path fails when `when` says so; `openIndex` counts hid_open_path calls since reset().
void failOpens(std::function<bool(const std::string& path, int openIndex)> when);

}  // namespace simmouse
