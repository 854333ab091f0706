#pragma once
// The HID layer the keyboard's device code talks to: enumeration of HID interfaces (one entry per
// top-level collection), open by device path, attributes, the collection's parsed descriptor, and
// whole-report reads and writes with a time-out and a cancel.
//
// How to use:
//   HidBackend& hid = HidGetBackend();                 // hidraw unless another one is installed
//   std::unique_ptr<HidInterfaceSet> set = hid.GetInterfaces();   // nullptr: enumeration failed
//   for (size_t i = 0;; ++i) {
//       std::string path;
//       HidEnumItem r = set->GetItem(i, &path);
//       if (r == HidEnumItem::NoMoreItems) break;     // Refused: skip; DetailFailed: give up
//   }
//   std::shared_ptr<HidHandle> h = hid.Open(path, kHidAccessRead | kHidAccessWrite);
//   HidAttributes a; h->GetAttributes(&a);
//   std::shared_ptr<const HidPreparsedData> pd = h->GetPreparsedData();
//   h->Write(report, pd->caps.outputReportByteLength, &n, 1000);
//   h->Read(buffer, pd->caps.inputReportByteLength, &n, 300);     // or kHidInfinite
//   h->Close();                                         // from any thread: ends blocked transfers
//
// Backend selection: the program installs the backend it is linked with through HidSetBackend
// before any device thread starts: klavion the hidraw backend (keyboard/platform/hid/linux),
// klavion-sim and the tests the simulated bus (sim/keyboard).
//
// Device paths look like the platform's: "<node>#vid_0c45&pid_5004&mi_01&col02#<instance>".
// The instance part changes whenever the device is plugged in again, so a path names one
// connection of one collection; a path of a device that went away no longer opens.

#include "keyboard/platform/hid/hid_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int kHidInfinite = -1;

// Access bits for HidBackend::Open. Neither bit gives a query-only handle: it opens while the
// device is present and answers attributes and capabilities, but moves no reports.
constexpr unsigned kHidAccessRead = 1;
constexpr unsigned kHidAccessWrite = 2;
constexpr unsigned kHidAccessQuery = 0;

enum class HidIoResult {
    Ok,
    TimedOut,   // nothing moved within the time-out; nothing is left pending
    Cancelled,  // CancelIo or Close from another thread; nothing is left pending
    Failed,     // bad arguments, no access, closed handle, device gone, I/O error
};

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
};

// One open top-level collection. Thread-safe: reads, writes, CancelIo and Close may be called
// from different threads.
class HidHandle {
public:
    virtual ~HidHandle() = default;

    virtual unsigned Access() const = 0;
    virtual const std::string& Path() const = 0;

    // False when the information cannot be read (the device's description is unavailable).
    virtual bool GetAttributes(HidAttributes* out) = 0;
    // The collection's parsed report descriptor; nullptr when it cannot be read.
    virtual std::shared_ptr<const HidPreparsedData> GetPreparsedData() = 0;

    // Waits up to timeoutMs (kHidInfinite: no limit; 0: only a report already queued, the
    // cheap way to empty the queue) for the next input report of this collection and copies it
    // to buffer: byte 0 the report id (0 without report ids), then the report, zero-padded to
    // the collection's input report byte length, which is also *transferred. Reports of the
    // node's other collections are not returned. length must be at least the input report byte
    // length. *transferred is 0 on any failure.
    // A handle open for reading queues every input report of its node from its open on, other
    // collections' included, 63 at most (hidraw's ring): a report that finds the queue full is
    // lost for this handle.
    virtual HidIoResult Read(uint8_t* buffer, size_t length, size_t* transferred,
                             int timeoutMs) = 0;

    // Writes one output report: byte 0 its id (0 without report ids), length the collection's
    // output report byte length. *transferred is length on success, else 0.
    virtual HidIoResult Write(const uint8_t* report, size_t length, size_t* transferred,
                              int timeoutMs) = 0;

    // Ends every transfer in flight on this handle with Cancelled (soon, from any thread). A
    // transfer that starts after the call is not affected.
    virtual void CancelIo() = 0;

    // Cancels transfers in flight, waits until they have returned, releases the device. Every
    // later call fails. Idempotent; the destructor closes too.
    virtual void Close() = 0;
};

enum class HidEnumItem {
    Ok,
    NoMoreItems,   // index is past the last interface
    Refused,       // this interface cannot be listed; skip it
    DetailFailed,  // its path cannot be read; the platform's rule fails the whole enumeration
};

// A snapshot of the present HID interfaces, one item per top-level collection, in a stable order.
class HidInterfaceSet {
public:
    virtual ~HidInterfaceSet() = default;
    virtual HidEnumItem GetItem(size_t index, std::string* path) = 0;
};

// A set taken whole when it is made: items in order, NoMoreItems past the last one.
class HidInterfaceList : public HidInterfaceSet {
public:
    using Item = std::pair<HidEnumItem, std::string>;  // the path is used for Ok items only
    explicit HidInterfaceList(std::vector<Item> items) : items_(std::move(items)) {}
    HidEnumItem GetItem(size_t index, std::string* path) override;

private:
    std::vector<Item> items_;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // nullptr when the set of interfaces cannot be had at all.
    virtual std::unique_ptr<HidInterfaceSet> GetInterfaces() = 0;
    // nullptr when the path does not name a present collection or cannot be opened as asked.
    virtual std::shared_ptr<HidHandle> Open(const std::string& path, unsigned access) = 0;
};

// The process's backend: the one installed with HidSetBackend, else none (no interfaces, every
// open fails). Safe from any thread.
HidBackend& HidGetBackend();
// Installs a backend (not owned; it must outlive its use); nullptr removes it.
void HidSetBackend(HidBackend* backend);

// Installs a backend for the lifetime of the object (tests).
class ScopedHidBackend {
public:
    explicit ScopedHidBackend(HidBackend* backend);
    ~ScopedHidBackend();
    ScopedHidBackend(const ScopedHidBackend&) = delete;
    ScopedHidBackend& operator=(const ScopedHidBackend&) = delete;

private:
    HidBackend* previous_;
};

// All paths of the current backend's interfaces, refused ones skipped. False (and an empty
// list) when the set cannot be had or one item's detail cannot be read.
bool HidEnumeratePaths(std::vector<std::string>* paths);

// Device paths and their parts compare without regard to letter case, as the platform's do.
bool HidSameTextIgnoringCase(const std::string& a, const std::string& b);

// The path's "vid_"/"pid_" markers (case-insensitive, hex digits up to the first other
// character); a missing marker reads as 0. The whole number is returned (saturated at
// 0xFFFFFFFF), so "vid_10c45" never passes for vendor 0x0C45.
uint32_t HidPathVendorId(const std::string& path);
uint32_t HidPathProductId(const std::string& path);

// Builds "<node>#vid_xxxx&pid_xxxx&mi_NN[&colNN]#<instance>" for backends. The col part appears
// only when the interface holds more than one top-level collection, as the platform does.
std::string HidMakeDevicePath(const std::string& node, uint16_t vendorId, uint16_t productId,
                              int interfaceNumber, int collection, int collectionCount,
                              const std::string& instance, bool upperCase = false);

struct HidDevicePathParts {
    std::string node;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    int interfaceNumber = -1;
    int collection = 0;  // 0-based top-level collection index
    std::string instance;
};
// Splits a path made by HidMakeDevicePath (any letter case). False when it is not one.
bool HidParseDevicePath(const std::string& path, HidDevicePathParts* out);
