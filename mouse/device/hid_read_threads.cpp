#include "mouse/device/hid_read_threads.h"

#include "mouse/device/hid_discovery.h"
#include "mouse/device/pc_functions.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/key_synth.h"

#include <QDebug>

#include <chrono>
#include <memory>

namespace {

constexpr int kPassPauseMs = 100;
constexpr int kReadTimeoutMs = 100;
constexpr size_t kReportSize = 8;

// The length a status report of the kind needs to hold its value: the id, the kind and the
// value bytes (the lighting effect's last one is byte 5).
size_t statusValueEnd(unsigned char kind) {
    return kind == kStatusLightMode ? 6 : 3;
}

// The loop of both readers: until stopped, a pause, then one report of the handle that
// `handle` names at that moment (none while it is null); a report, not a time-out, goes to
// `report` with its length after its debug line `readLine`.
template <typename OnReport>
void readLoop(ReaderStopFlag& isStop, hid_device* const& handle, const char* readLine,
              OnReport&& report) {
    while (!isStop.isSet()) {
        if (isStop.pause(kPassPauseMs))
            break;
        hid_device* device = handle;
        if (!device)
            continue;
        unsigned char buf[kReportSize] = {};
        const int n = ReadCollectionReport(device, buf, sizeof buf, kReadTimeoutMs);
        if (n <= 0)
            continue;
        qCDebug(murionLog, readLine, buf[0], buf[1], buf[2], buf[3], buf[4], buf[5], buf[6],
                buf[7]);
        report(buf, size_t(n));
    }
}

}  // namespace

std::optional<DeviceStatus> decodeStatusReport(const unsigned char* r, size_t length) {
    // A report shorter than its kind's value says nothing: it is dropped.
    if (length < 2 || r[0] != kDeviceStatusReportId || length < statusValueEnd(r[1]))
        return std::nullopt;
    if (r[1] == kStatusLightMode)
        return DeviceStatus{r[1], r[3], r[5]};
    return DeviceStatus{r[1], r[2], 0};
}

int pcFunctionOfReport(const unsigned char* r, size_t length) {
    return length >= 3 && r[1] == kPcFunctionMarker ? r[2] : -1;
}

void ReaderStopFlag::set() {
    {
        std::lock_guard lock(m_);
        flag_.store(true);
    }
    wake_.notify_all();
}

bool ReaderStopFlag::pause(int milliseconds) {
    std::unique_lock lock(m_);
    return wake_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return flag_.load(); });
}

void VelHidReadThread::run() {
    hid_device* handle = InputDeviceHandle;
    if (!handle)
        return;
    hid_set_nonblocking(handle, 0);
    qCDebug(murionLog, "VelHidReadThread.\n");
    const std::unique_ptr<KeySynth> keys = makeKeySynth();
    readLoop(isStop, InputDeviceHandle, "Threadread1 %x %x %x %x %x %x %x %x\n",
             [&](const unsigned char* r, size_t length) {
                 const int number = pcFunctionOfReport(r, length);
                 if (number >= 0)
                     PerformPcFunction(std::uint8_t(number), *keys);
             });
    qCDebug(murionLog, "VelHidReadThread isStop.\n");
}

void VelHidReadThread2::run() {
    hid_device* handle = StatusDeviceHandle;
    if (!handle)
        return;
    hid_set_nonblocking(handle, 0);
    qCDebug(murionLog, "VelHidReadThread2.\n");
    readLoop(isStop, StatusDeviceHandle, "Threadread2 %x %x %x %x %x %x %x %x\n",
             [&](const unsigned char* r, size_t length) {
                 const std::optional<DeviceStatus> status = decodeStatusReport(r, length);
                 if (!status) {
                     if (length >= 1 && r[0] == kDeviceStatusReportId)
                         qCDebug(murionLog, "Threadread2: a status report of %d bytes dropped",
                                 int(length));
                     return;
                 }
                 switch (status->kind) {
                     case kStatusProfile:
                         emit RefreshProfile(status->value);
                         break;
                     case kStatusDpiStage:
                         emit RefreshDPIStage(status->value);
                         break;
                     case kStatusPollRate:
                         emit RefreshPollRate(status->value);
                         break;
                     case kStatusLightMode:
                         emit RefreshLightModeSignal(status->value, status->subMode);
                         break;
                     default:
                         break;
                 }
             });
    qCDebug(murionLog, "VelHidReadThread 2 isStop.\n");
}
