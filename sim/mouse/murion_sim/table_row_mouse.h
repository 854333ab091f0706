#pragma once

// A simulated mouse as a row of murion's device table describes it: the row's vendor and
// product ids, its two usage pairs on interface 2 and a release the row accepts. murion-sim
// and the tests over the simulated mouse plug their mice through it.

#include "mouse/device/device_table.h"
#include "sim/mouse/sim_mouse.h"

#include <cstdint>
#include <memory>

// Plugs a mouse of the row; release 0 takes one inside the row's release window (its lowest
// release, or 0x0100 for a row that accepts any).
inline std::shared_ptr<simmouse::Device> plugTableRow(const MouseDeviceEntry& row,
                                                      std::uint16_t release = 0) {
    simmouse::MouseLayout layout;
    layout.pcUsagePage = static_cast<std::uint16_t>(row.USAGEPAGE_0);
    layout.pcUsage = static_cast<std::uint16_t>(row.USAGE_0);
    layout.statusUsagePage = static_cast<std::uint16_t>(row.USAGEPAGE_1);
    layout.statusUsage = static_cast<std::uint16_t>(row.USAGE_1);
    if (release == 0)
        release = static_cast<std::uint16_t>(row.VER_MAX != 0 ? row.VER_MIN : 0x0100);
    return simmouse::plugMouse(static_cast<std::uint16_t>(row.VID),
                               static_cast<std::uint16_t>(row.PID), release, layout);
}
