#pragma once

// The input usage table of one HID interface: what its input reports carry, entry by entry, and
// the reading of one report's bytes into it.

#include "keyboard/platform/hid/hid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry of the input usage table: a button capability (usages pressed in the last report)
// or one value usage (its raw and scaled value).
struct HidUsageData {
    uint8_t isButton = 0;
    uint16_t usagePage = 0;
    uint32_t status = 0;  // HidStatus of the last parse
    uint8_t reportId = 0;
    uint32_t isSet = 0;  // 1 once a report of this id was parsed
    // button
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    uint32_t maxUsages = 0;
    std::vector<uint16_t> usageList;  // maxUsages long, zero-terminated when shorter
    // value
    uint16_t usage = 0;
    uint32_t rawValue = 0;
    int32_t scaledValue = 0;
};

// The table of an interface, nothing parsed yet: an entry per input button capability, then an
// entry per usage of each input value capability, in the order the descriptor gives them. Pure.
std::vector<HidUsageData> BuildInputUsageTable(const HidPreparsedData& pd);

// Reads the usages of a button entry's page that one input report presses into entry->usageList
// (those within the entry's range, zero after the last one when room is left; the list is kept
// when the read fails) and sets entry->status. Returns that status. Pure.
HidStatus ReadButtonUsages(const HidPreparsedData& pd, HidUsageData* entry, const uint8_t* report,
                           size_t length);

// Fills the entries of one input report's id (byte 0) from its bytes. False for no bytes, and,
// stopping at that entry, when a value usage cannot be read; entries of other ids keep their
// contents. Pure.
bool ParseInputUsages(const HidPreparsedData& pd, std::vector<HidUsageData>* table,
                      const uint8_t* report, size_t length);
