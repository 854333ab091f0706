#pragma once

// The device commands of the keyboard's command protocol. Each returns 1 on success, 0 when no
// keyboard is ready or no reply came after four tries, DEVERR_WRITE when a report was not written
// (also for arguments that cannot be encoded), DEVERR_STATUS_FF / DEVERR_STATUS_FE when the
// keyboard refused it, DEVERR_BAD_PROFILE for a key-matrix transfer of a profile outside 0 to 2.
// Buffers belong to the caller. Called on the UI thread and the monitor thread; the device lock
// is taken per exchange, not per batch or chunked transfer.

#include "keyboard/device/command_report.h"

#include <cstddef>
#include <cstdint>

// Open and close a write batch (commands 1 and 2). DeviceEndConfig waits 10 ms first.
int DeviceBeginConfig();
int DeviceEndConfig();

// The 44-byte settings block (commands 3 and 4).
int DeviceReadSettings(uint8_t* settings44);
int DeviceWriteSettings(const uint8_t* settings44);

// Lighting area (commands 5 and 6). A read copies 56 reply bytes to buffer56 whatever the length
// byte; a write sends n bytes, 1 to 56.
int DeviceReadData(uint8_t* buffer56, uint8_t length, uint16_t offset);
int DeviceWriteData(const uint8_t* data, int n, int offset);

// Key matrix of one profile, g_matrixSize bytes in 56-byte chunks (commands 7 and 8).
int DeviceReadKeyMatrix(uint8_t* buffer, int profile);
int DeviceWriteKeyMatrix(const uint8_t* buffer, int profile);

// The first size bytes of the macro area, in chunks (commands 9 and 10).
int DeviceReadMacros(uint8_t* buffer, int size);
int DeviceWriteMacros(const uint8_t* buffer, int size);

// The factory key matrix, g_matrixSize bytes (command 15); buffer holds at least 512 bytes.
int DeviceReadDefaultMatrix(uint8_t* buffer);

// n colour bytes (1 to 56) for the LEDs from led on, into profile's per-key colour table
// (command 17).
int DeviceWriteColors(const uint8_t* data, int n, int led, int profile);

// The keyboard's current profile 0 to 2: the cached AppGlobals::nDeviceProfile, else read from
// the settings block and cached; -1 when it cannot be read.
int GetDeviceProfileIndex();
// Makes profile current on the keyboard with one settings write outside any batch; caches it on
// success, sets the cache to -1 when the write fails. Nothing for a negative profile. Returns
// the result of the settings read that failed, else of the write (0 for a negative profile).
int SetDeviceProfileIndex(int profile);
int GetProfileCount();
