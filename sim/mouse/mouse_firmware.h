#pragma once

// The firmware model of the simulated mouse behind its protocol interface: it checks each set
// feature report, applies the accepted ones to its memory (writes, apply flags, batch marks),
// marks the bytes written, answers get feature reports with the last report of their id, and
// keeps the log of every report that reached the device and the failure settings of set feature
// reports. It has no lock of its own: the bus lock guards every use.

#include "sim/mouse/sim_mouse.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simmouse {

struct MouseFirmware {
    std::array<uint8_t, kMemorySize> memory;
    std::vector<bool> writtenMap = std::vector<bool>(kMemorySize, false);
    std::vector<uint8_t> applies;
    int begins = 0;
    int ends = 0;
    int depth = 0;  // batch begins not yet ended
    std::vector<LoggedReport> log;
    std::map<uint8_t, std::vector<uint8_t>> lastFeature;  // last accepted report per id
    // Failure settings: reportIndex counts the set feature reports that reached the device.
    size_t reportIndex = 0;
    std::function<bool(size_t, const std::vector<uint8_t>&)> failWhen;
    std::optional<size_t> unplugAt;

    MouseFirmware() { memory.fill(kMemoryFill); }

    // Why the mouse refuses the set feature report `r`; empty when it accepts it.
    static std::string check(const std::vector<uint8_t>& r);
    // Applies a set feature report that check() accepted.
    void apply(const std::vector<uint8_t>& r);
    // The answer to a get feature report of `id`, a feature report id (featureReportSize(id)
    // bytes): the last report of that id accepted, zeros after the id before the first.
    std::vector<uint8_t> reply(uint8_t id) const;
};

}  // namespace simmouse
