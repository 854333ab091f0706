#pragma once

// CHidDevice: the keyboard program's handle on one HID interface: open, transfers with time-outs
// and cancel, and the input usage table of the interface's reports.

#include "keyboard/device/input_usage_table.h"
#include "keyboard/platform/hid/hid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Longest device path that can be opened.
constexpr size_t HID_MAX_DEVICE_PATH = 259;

class CHidDevice {
public:
    // openCloseLock, when given, is held around every Open and Close (the command interface
    // shares it with the exchanges, so a handle is never closed under a running exchange).
    explicit CHidDevice(std::recursive_mutex* openCloseLock = nullptr);
    ~CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // Replaces the path list with every present HID interface; false (empty list) when the
    // enumeration fails. Resets the cursor.
    bool EnumerateDevices();
    // The next path of the list, nullptr at its end. Valid until the list changes.
    const std::string* NextDevicePath();
    void FreeDeviceList();
    size_t DevicePathCount() const { return paths_.size(); }

    // Opens a path (closing what is open first) and reads its attributes, capabilities and input
    // usage table. Neither read nor write gives a query-only handle. overlapped and exclusive are
    // only remembered: every handle of the HID layer takes time-outs and cancels, and the layer
    // does not enforce sharing. False leaves nothing open.
    bool Open(const std::string& path, bool wantRead, bool wantWrite, bool overlapped,
              bool exclusive);
    // Ends a pending transfer, frees the tables, closes the handle. Safe from another thread.
    void Close();
    bool IsOpen() const;

    // One whole-report transfer with a time-out in ms (kHidInfinite: none). False on failure,
    // time-out or cancel; no transfer outlives the call. *count, when given, gets the bytes
    // moved (0 on failure).
    bool ReadReport(uint8_t* buffer, size_t length, size_t* count, int timeoutMs);
    bool WriteReport(const uint8_t* buffer, size_t length, size_t* count, int timeoutMs);
    // Ends the transfers in flight on this object (from any thread).
    void CancelTransfers();

    // Fills the input usage table from one input report (byte 0 its id). False when a value
    // usage cannot be read; entries of other report ids keep their contents.
    bool ParseInputReport(const uint8_t* report, size_t length);

    // A copy: other threads (the firmware check) read the ids while the monitor may re-open.
    HidAttributes Attributes() const;
    const HidCaps& Capabilities() const { return caps_; }
    // The open interface's report layout; null when nothing is open.
    std::shared_ptr<const HidPreparsedData> PreparsedData() const { return preparsed_; }
    const std::string& DevicePath() const { return devicePath_; }
    uint8_t* InputReportBuffer() { return inputReport_.data(); }
    size_t InputReportLength() const { return inputReport_.size(); }
    const std::vector<HidUsageData>& InputUsageTable() const { return usageTable_; }
    size_t InputUsageCount() const { return usageTable_.size(); }

    bool WantRead() const { return wantRead_; }
    bool WantWrite() const { return wantWrite_; }
    bool Overlapped() const { return overlapped_; }
    bool Exclusive() const { return exclusive_; }

private:
    bool OpenUnlocked(const std::string& path);
    void CloseUnlocked();
    bool FillDeviceInfo();
    void FreeReportTables();
    std::shared_ptr<HidHandle> CurrentHandle() const;

    std::recursive_mutex* openCloseLock_;

    std::vector<std::string> paths_;
    size_t pathCursor_ = 0;

    bool wantRead_ = false;
    bool wantWrite_ = false;
    bool overlapped_ = false;
    bool exclusive_ = false;

    mutable std::mutex handleMutex_;  // guards handle_ against a Close on another thread
    std::shared_ptr<HidHandle> handle_;
    std::string devicePath_;
    std::shared_ptr<const HidPreparsedData> preparsed_;
    HidAttributes attributes_;  // guarded by handleMutex_
    HidCaps caps_;
    std::vector<uint8_t> inputReport_;
    std::vector<HidUsageData> usageTable_;

    std::atomic<int> readPending_{0};
    std::atomic<int> writePending_{0};
};
