#pragma once

// The link to the keyboard: its two interfaces, the device lock and the state that the monitor
// thread sets at each attach. The monitor thread writes the state; every thread may read it.
//
// Lifetime: these objects live as long as the process and are never destroyed, not even by
// exit-time destruction, because the device threads may still use them while the process
// exits. Shutdown (StopDeviceThreads, device_threads.h) stops and joins the device threads and
// then closes both interfaces.

#include "keyboard/device/command_report.h"
#include "keyboard/device/hid_device.h"
#include "keyboard/platform/system/critical_section.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

// The device lock: held for one whole exchange (the write and the reading of its reply), and
// around every open and close of g_cmdDevice.
extern CriticalSection& g_csDevice;

// The command interface (shared by the command layer and the monitor thread; opened and closed
// under the device lock) and the consumer-control interface (event thread only).
extern CHidDevice& g_cmdDevice;
extern CHidDevice& g_eventDevice;

// Set while the command interface is found and open; every command returns 0 at once while clear.
extern std::atomic<int32_t> g_bDeviceReady;
// Key-matrix bytes per profile (378 or 384) and the distance between the profiles' matrices
// (378 or 512), set at each attach from the keyboard variant. Set them before g_bDeviceReady.
extern std::atomic<uint32_t> g_matrixSize;
extern std::atomic<uint32_t> g_matrixStride;

// The factory key matrix of the attached keyboard: g_matrixSize meaningful bytes, the rest
// zero; all zero before the first attach. The monitor thread stores it at attach while other
// threads may read it, so every access copies all 512 bytes under the matrix's own lock.
class DefaultKeyMatrix {
public:
    using Bytes = std::array<uint8_t, KEY_MATRIX_BUFFER_SIZE>;
    Bytes Get() const;
    void Set(std::span<const uint8_t, KEY_MATRIX_BUFFER_SIZE> bytes);

private:
    mutable std::mutex mutex_;
    Bytes bytes_{};
};
extern DefaultKeyMatrix& g_defaultMatrix;

// The keyboard's two interfaces: command (0xFF1C, 0x92) and consumer control (0x000C, 0x0001).
constexpr uint16_t KB_CMD_USAGE_PAGE = 0xFF1C;
constexpr uint16_t KB_CMD_USAGE = 0x92;
constexpr uint16_t KB_EVENT_USAGE_PAGE = 0x000C;
constexpr uint16_t KB_EVENT_USAGE = 0x0001;

// True when path is one of the keyboard's interfaces with the wanted top-level usage: its
// vid_/pid_ markers name a keyboard variant, it opens with the given flags, its attributes name
// the same variant and its usage pair matches. A match stays open in device; anything else that
// was opened is closed again.
bool MatchKeyboardInterface(CHidDevice* device, const std::string& path, uint16_t usagePage,
                            uint16_t usage, bool wantRead, bool wantWrite, bool overlapped = true,
                            bool exclusive = false);

// Makes the open command interface the attached keyboard: under the device lock, sets
// g_matrixSize and g_matrixStride from its variant, then raises g_bDeviceReady. False (and
// nothing set) when g_cmdDevice is not open on a keyboard variant. Monitor thread.
bool ConnectCommandInterface();
// Under the device lock, clears g_bDeviceReady and closes g_cmdDevice, so that no exchange is
// running on the handle when it closes and none starts on it afterwards. Any thread.
void DisconnectCommandInterface();
