#pragma once

// The link to the keyboard: its two interfaces, the device lock and the state that the monitor
// thread sets at each attach. The monitor thread writes the state; every thread may read it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "keyboard/device/hid_device.h"

// The device lock: held for one whole exchange (the write and the reading of its reply), and
// around every open and close of g_cmdDevice.
extern std::recursive_mutex g_csDevice;

// The command interface (shared by the command layer and the monitor thread; opened and closed
// under the device lock) and the consumer-control interface (event thread only).
extern CHidDevice g_cmdDevice;
extern CHidDevice g_eventDevice;

// Set while the command interface is found and open; every command returns 0 at once while clear.
extern std::atomic<int32_t> g_bDeviceReady;
// Key-matrix bytes per profile (378 or 384) and the distance between the profiles' matrices
// (378 or 512), set at each attach from the keyboard variant. Set them before g_bDeviceReady.
extern std::atomic<uint32_t> g_matrixSize;
extern std::atomic<uint32_t> g_matrixStride;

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
