#pragma once

// The HID collections present now, as hidapi enumerates them: what the device-interface
// notifications of mouse/platform compare and report.

#include "mouse/platform/hid_device_notifier.h"

#include <optional>
#include <vector>

// Every collection hid_enumerate lists, in its order, each once; nullopt when hid_init fails.
// GUI thread.
std::optional<std::vector<HidCollectionRecord>> enumerateHidCollections();
