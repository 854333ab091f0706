#pragma once

// The stand-in's log: one line per hidapi call and per command, to the file that
// MURION_HID_LOG names (nothing without it). Thread-safe.
//   <ms since load> <thread> <function> handle=<id> bytes=<hex> result=<n>
//   <ms> <thread> hid_close_begin handle=<id> reads_pending=<reads in progress on it>
//   <ms> <thread> command <line> -> <answer>
//   <ms> <thread> violation <what>
// Handle ids count the handles hid_open_path returned, from 1; 0 is a null handle.

#include <cstddef>
#include <cstdint>
#include <hidapi/hidapi.h>
#include <string>

namespace standin {

void logLine(const std::string& text);
// The id of an opened handle (registered by logOpen), 0 for null, -1 for one never opened.
int handleId(hid_device* device);
void registerHandle(hid_device* device);
std::string hex(const unsigned char* bytes, size_t length);
// Logs violations the simulator recorded since the last call.
void logNewViolations();

}  // namespace standin
