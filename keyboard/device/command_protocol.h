#pragma once

// The request/reply exchange on the keyboard's command interface and the program-wide state it
// reads. The monitor thread writes the state; every thread may read it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// The device lock: held for one whole exchange (the write and the reading of its reply), and
// around every open and close of g_cmdDevice.
extern std::recursive_mutex g_csDevice;

// Set while the command interface is found and open; every command returns 0 at once while clear.
extern std::atomic<int32_t> g_bDeviceReady;
// Key-matrix bytes per profile (378 or 384) and the distance between the profiles' matrices
// (378 or 512), set at each attach from the keyboard variant. Set them before g_bDeviceReady.
extern std::atomic<uint32_t> g_matrixSize;
extern std::atomic<uint32_t> g_matrixStride;

// Time-outs and tries of one exchange.
constexpr int DEVICE_WRITE_TIMEOUT_MS = 1000;
constexpr int DEVICE_READ_TIMEOUT_MS = 300;
constexpr int DEVICE_EXCHANGE_TRIES = 4;

// One request/reply exchange on the command interface. Holds the device lock for the write and the
// read of its reply; input left queued by an earlier exchange is discarded before each write.
// Returns 1, 0 (no keyboard ready or no reply after four tries) or DEVERR_WRITE. Any thread.
int DeviceTransact(const uint8_t* report, size_t length, uint8_t* reply, size_t replyLength,
                   size_t* replyCount);
