#pragma once

// The two input-report readers of the current mouse. `VelHidReadThread` reads collection 0
// (InputDeviceHandle) and carries out the PC functions that the mouse asks for on its own thread;
// `VelHidReadThread2` reads the status handle of collection 1 (StatusDeviceHandle) and emits a
// signal for each change the mouse reports. Each pass pauses 100 ms, then reads one report with a
// time-out of 100 ms; Stop cuts the pause short, so a reader leaves run within one read time-out.
// The owner starts them after OpenDevice and, before CloseDevice or destroying them, calls Stop and
// waits until run has returned (QThread::wait).

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

// Byte 1 of a `PcFunctionReport` that asks for a PC function, whose number is byte 2.
inline constexpr std::uint8_t kPcFunctionMarker = 0xFF;

// Byte 0 of a `DeviceStatusReport` and its kinds (byte 1).
inline constexpr std::uint8_t kDeviceStatusReportId = 8;
enum DeviceStatusKind : std::uint8_t {
    kStatusProfile = 1,    // byte 2: the on-board profile 0..4
    kStatusDpiStage = 2,   // byte 2: the DPI stage 0..4
    kStatusPollRate = 6,   // byte 2: the report interval code
    kStatusLightMode = 9,  // byte 3: the device effect code, byte 5: its sub-mode
};

// A status report as the status reader takes it: its kind (byte 1) and value (byte 2; for
// kStatusLightMode byte 3, with the sub-mode of byte 5).
struct DeviceStatus {
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
    std::uint8_t subMode = 0;
};
// The status of a report of `length` bytes; nullopt for a report of another id or one too
// short for its kind's value (dropped). Pure; any thread.
std::optional<DeviceStatus> decodeStatusReport(const unsigned char* report, size_t length);
// The PC function a report of collection 0 asks for (byte 2 after the marker in byte 1); -1
// when it asks for none. Pure; any thread.
int pcFunctionOfReport(const unsigned char* report, size_t length);

// The stop flag of a reader, with the pause between reads that setting it cuts short.
class ReaderStopFlag {
public:
    // Sets the flag and wakes a pause in progress. Any thread.
    void set();
    bool isSet() const { return flag_.load(); }
    // Waits the milliseconds, or less when the flag is set; true when it is set. Reader thread.
    bool pause(int milliseconds);

private:
    std::atomic<bool> flag_{false};
    std::mutex m_;
    std::condition_variable wake_;
};

class VelHidReadThread : public QThread {
    Q_OBJECT
public:
    VelHidReadThread() = default;
    // Ends run after the pass in progress. Any thread.
    void Stop() { isStop.set(); }

protected:
    // Returns at once when InputDeviceHandle is null. Each report whose byte 1 is 0xFF carries
    // out the PC function of byte 2 (pc_functions.h).
    void run() override;

private:
    ReaderStopFlag isStop;
};

class VelHidReadThread2 : public QThread {
    Q_OBJECT
public:
    VelHidReadThread2() = default;
    // Ends run after the pass in progress. Any thread.
    void Stop() { isStop.set(); }

signals:
    // Emitted on the reader's thread; connect with automatic or queued connections. The values
    // are as the mouse sent them: a slot that indexes with one checks it first.
    void RefreshProfile(quint8 iProfile);
    void RefreshLightModeSignal(quint8 iBuff1, quint8 iBuff2);
    void RefreshDPIStage(quint8 iDPI);
    void RefreshPollRate(quint8 iRate);

protected:
    // Returns at once when StatusDeviceHandle is null. Each report of id 8 emits the signal of
    // its kind (byte 1); other reports are logged and ignored.
    void run() override;

private:
    ReaderStopFlag isStop;
};
