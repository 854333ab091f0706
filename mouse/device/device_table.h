#pragma once

// The device table: which mouse products exist and how each shows itself on the USB bus, read
// from section Mouse_List of the root Config.ini. GUI thread only (the main window's device
// handling writes the paths and flags too).

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::uint32_t kMaxDeviceRows = 200;

struct MouseDeviceEntry {
    std::uint32_t VID = 0;
    std::uint32_t PID = 0;
    std::uint32_t VER_MIN = 0;  // lowest accepted release number (bcdDevice)
    std::uint32_t VER_MAX = 0;  // highest accepted release number; 0 = any release
    std::uint32_t USAGE_0 = 0;  // collection 0: HID usage and usage page
    std::uint32_t USAGEPAGE_0 = 0;
    std::uint32_t USAGE_1 = 0;  // collection 1
    std::uint32_t USAGEPAGE_1 = 0;
    std::string path0;  // hidapi path of collection 0, valid when found0 is 1
    std::string path1;  // hidapi path of collection 1, valid when found1 is 1
    std::int32_t found0 = 0;
    std::int32_t found1 = 0;
    std::string PRODUCT_NAME;  // UTF-8, the name `currentProductName` gives for this product

    // Both collections are present.
    bool present() const { return found0 == 1 && found1 == 1; }
    // The release test: VER_MAX 0, or VER_MIN <= release <= VER_MAX.
    bool acceptsRelease(std::uint32_t release) const {
        return VER_MAX == 0 || (VER_MIN <= release && release <= VER_MAX);
    }
};

struct DeviceTable {
    std::uint32_t count = 0;  // rows in use, at most kMaxDeviceRows; bounds every walk
    std::array<MouseDeviceEntry, kMaxDeviceRows> rows;
};

extern DeviceTable MouseDeviceTable;

// Reloads MouseDeviceTable from Mouse_List of the root Config.ini: clears every row, flags and
// paths included, reads all 200 rows and "Mouse_List/Count" (a count above 200 is taken as 200;
// a missing file or key reads as 0).
void LoadMouseList();
