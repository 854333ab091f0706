#pragma once

// The request/reply exchange on the keyboard's command interface (keyboard_link.h holds the
// interface, its lock and the ready flag).

#include <cstddef>
#include <cstdint>

// Time-outs and tries of one exchange.
constexpr int DEVICE_WRITE_TIMEOUT_MS = 1000;
constexpr int DEVICE_READ_TIMEOUT_MS = 300;
constexpr int DEVICE_EXCHANGE_TRIES = 4;

// One request/reply exchange on the command interface. Holds the device lock for the write and the
// read of its reply; input left queued by an earlier exchange is discarded before each write.
// Returns 1, 0 (no keyboard ready or no reply after four tries) or DEVERR_WRITE. Any thread.
int DeviceTransact(const uint8_t* report, size_t length, uint8_t* reply, size_t replyLength,
                   size_t* replyCount);
