#pragma once
// A simulated HID bus: a backend of keyboard/platform/hid/hid.h on which tests plug and unplug
// devices given by their report descriptors. Every handle open for reading has its own input
// queue, as every open hidraw file has: it takes the input reports of every collection of its
// interface (a read skips those of other collections), holds 63 of them and loses new ones when
// full. What is written to a device is handed to its device model, which answers by sending input
// reports.
//
// How to use:
//   SimHidBus bus;
//   ScopedHidBackend installed(&bus);                 // the HID layer now sees this bus
//   SimHidDeviceSetup setup;
//   setup.vendorId = 0x0C45; setup.productId = 0x5004; setup.version = 0x0108;
//   setup.interfaces = {{0, bootKeyboardDescriptor}, {1, commandAndConsumerDescriptor}};
//   std::shared_ptr<SimHidDevice> dev = bus.Plug(setup, myModel);   // model may be nullptr
//   dev->Path({1, 0});                                // path of interface 1, collection 0
//   dev->SendInput({1, 1}, {0x03, 0x02, 0x04, 0, 0}); // an event report on collection 1
//   dev->Unplug();  bus.Replug(dev) -> a new instance with new paths
//
// A device model (the keyboard firmware) implements SimHidDeviceModel: OnOutputReport runs on
// the writer's thread, without bus locks held, for each report written to one of the device's
// collections; it may call SendInput (optionally delayed), Unplug, and the fault hooks of the
// device. Reports are whole: byte 0 the report id (0 when the descriptor has no report ids).
//
// Faults: per device, FailNextWrites, StallWrites (writes block until time-out or cancel),
// DropNextInputs, DelayNextInputs, CorruptNextInputs, SetInfoFails (open cannot read the
// description); per bus, FailNextEnumerations, FailNextOpens, refused and detail-failing items.
// The log keeps every report: outputs written (with their outcome), inputs sent (with their
// fate) and inputs taken by a read.

#include "keyboard/platform/hid/hid.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class SimHidBus;
class SimHidDevice;
class SimHidHandle;
struct SimHidBusCore;

struct SimHidInterfaceSetup {
    int interfaceNumber = 0;
    std::vector<uint8_t> reportDescriptor;
};

struct SimHidDeviceSetup {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    std::string name;  // for logs
    std::vector<SimHidInterfaceSetup> interfaces;
};

// One top-level collection of a device: index into SimHidDeviceSetup::interfaces, and the
// collection's index in that interface's descriptor.
struct SimHidTlc {
    int interfaceIndex = 0;
    int collection = 0;
    bool operator==(const SimHidTlc&) const = default;
};

class SimHidDeviceModel {
public:
    virtual ~SimHidDeviceModel() = default;
    // A report written to tlc; runs on the writer's thread with no bus lock held. Return false
    // to make the write fail.
    virtual bool OnOutputReport(SimHidDevice& device, SimHidTlc tlc,
                                const std::vector<uint8_t>& report) = 0;
    // The device was plugged in (also on Replug) or unplugged.
    virtual void OnPlugged(SimHidDevice& /*device*/) {}
    virtual void OnUnplugged(SimHidDevice& /*device*/) {}
};

enum class SimHidDirection {
    Output,     // a write reached the device
    Input,      // the device sent an input report
    InputRead,  // a handle's read took an input report
};

enum class SimHidFate {
    Accepted,   // output taken by the device (model returned true, or no model)
    Rejected,   // output refused by the model
    Failed,     // output failed by an injected fault, before the model
    Queued,     // input queued for every reading handle of its interface
    Delayed,    // input queued with a delivery delay
    Dropped,    // input lost by an injected fault
    Corrupted,  // input altered by an injected fault, then queued
    Taken,      // input returned by a read
};

struct SimHidReportRecord {
    uint64_t seq = 0;
    std::chrono::steady_clock::time_point time;
    std::thread::id thread;
    SimHidDirection direction = SimHidDirection::Output;
    SimHidFate fate = SimHidFate::Accepted;
    uint64_t deviceId = 0;
    SimHidTlc tlc;
    uint64_t handleId = 0;  // writer or reader handle; 0 for inputs sent
    std::vector<uint8_t> bytes;
};

// One plugged-in instance of a device. Stays valid (unplugged) after Unplug, and after the bus
// is gone (then every call does nothing). Handles may outlive the bus too: they then fail.
class SimHidDevice {
public:
    uint64_t Id() const { return id_; }
    uint32_t Instance() const { return instance_; }
    const SimHidDeviceSetup& Setup() const { return setup_; }
    bool IsPlugged() const;

    int CollectionCount(int interfaceIndex) const;
    std::vector<SimHidTlc> Collections() const;
    std::string Path(SimHidTlc tlc) const;
    // nullptr when tlc does not exist.
    const HidPreparsedData* Collection(SimHidTlc tlc) const;

    // Sends an input report on tlc to every handle open for reading on it (each gets a copy),
    // after delayMs. A report shorter than the input length is zero-padded, a longer one cut.
    void SendInput(SimHidTlc tlc, std::vector<uint8_t> report, int delayMs = 0);
    // Sends an input report on interfaceIndex to the collection that owns its report id, as a
    // device's interface does (dropped when no collection has that id).
    void SendInputOnInterface(int interfaceIndex, std::vector<uint8_t> report, int delayMs = 0);

    // Unplugs: the paths vanish, blocked transfers fail, later transfers and opens fail.
    void Unplug();

    // Fault hooks (counts apply to the next reports of this device).
    void FailNextWrites(int count);
    void StallWrites(bool stall);
    void DropNextInputs(int count);
    void DelayNextInputs(int count, int delayMs);
    void CorruptNextInputs(int count, std::function<void(std::vector<uint8_t>&)> corrupt);
    void SetInfoFails(bool fails);

    // Handles now open on tlc (any access).
    int OpenHandleCount(SimHidTlc tlc) const;
    // Reports of tlc queued but not yet read, over the handles of tlc.
    size_t PendingInputCount(SimHidTlc tlc) const;

    SimHidDeviceModel* Model() const { return model_.get(); }

private:
    friend class SimHidBus;
    friend class SimHidHandle;
    friend struct SimHidBusCore;
    SimHidDevice() = default;

    std::shared_ptr<SimHidBusCore> Core() const;

    std::weak_ptr<SimHidBusCore> core_;
    uint64_t id_ = 0;
    uint32_t instance_ = 0;
    SimHidDeviceSetup setup_;
    std::vector<HidDescriptorInfo> descriptors_;  // per interface
    std::shared_ptr<SimHidDeviceModel> model_;
    // Guarded by the bus core's mutex:
    bool plugged_ = false;
    int failWrites_ = 0;
    bool stallWrites_ = false;
    int dropInputs_ = 0;
    int delayInputs_ = 0;
    int delayInputsMs_ = 0;
    int corruptInputs_ = 0;
    std::function<void(std::vector<uint8_t>&)> corrupt_;
    bool infoFails_ = false;
};

class SimHidBus : public HidBackend {
public:
    SimHidBus();
    ~SimHidBus() override;
    SimHidBus(const SimHidBus&) = delete;
    SimHidBus& operator=(const SimHidBus&) = delete;

    // Plugs a device in. nullptr when a descriptor does not parse.
    std::shared_ptr<SimHidDevice> Plug(const SimHidDeviceSetup& setup,
                                       std::shared_ptr<SimHidDeviceModel> model = nullptr);
    // Unplugs the device if needed and plugs the same setup and model in as a new instance.
    std::shared_ptr<SimHidDevice> Replug(const std::shared_ptr<SimHidDevice>& device);
    void Unplug(const std::shared_ptr<SimHidDevice>& device);
    std::vector<std::shared_ptr<SimHidDevice>> PluggedDevices() const;

    // Enumeration faults.
    void FailNextEnumerations(int count);  // GetInterfaces returns nullptr
    void SetItemRefused(const std::string& path, bool refused);
    void SetItemDetailFails(const std::string& path, bool fails);
    // Open faults: the next count opens fail whatever the path.
    void FailNextOpens(int count);
    // Paths in upper case ("VID_0C45&PID_5004"), for filters that must ignore case.
    void SetUpperCasePaths(bool upper);
    // Reports a handle keeps unread, its interface's other collections' included (default 63, as
    // hidraw's ring of 64 slots per open file); a report that comes to a full queue is lost for
    // that handle. A delayed report takes its place when it is sent.
    void SetInputQueueLimit(size_t limit);

    // The log keeps the newest records only, at most limit of them (default 100000).
    void SetLogLimit(size_t limit);
    std::vector<SimHidReportRecord> Log() const;
    std::vector<SimHidReportRecord> LogSince(uint64_t seq) const;  // records with seq > seq
    uint64_t LastSeq() const;
    void ClearLog();

    int EnumerationCount() const;
    int OpenCount() const;  // successful opens so far

    // HidBackend
    std::unique_ptr<HidInterfaceSet> GetInterfaces() override;
    std::shared_ptr<HidHandle> Open(const std::string& path, unsigned access) override;

private:
    std::shared_ptr<SimHidBusCore> core_;
};
