#include "sim/mouse/mouse_firmware.h"

#include <algorithm>

namespace simmouse {

std::string MouseFirmware::check(const std::vector<uint8_t>& r) {
    if (r.empty()) {
        return "empty feature report";
    }
    const size_t size = featureReportSize(r[0]);
    if (size == 0) {
        return "report id " + std::to_string(r[0]) + " is not a feature report of the mouse";
    }
    if (r.size() != size) {
        return "report id " + std::to_string(r[0]) + " needs " + std::to_string(size) +
               " bytes, got " + std::to_string(r.size());
    }
    auto zeroFrom = [&](size_t from) {
        return std::all_of(r.begin() + static_cast<long>(std::min(from, r.size())), r.end(),
                           [](uint8_t b) { return b == 0; });
    };
    switch (r[1]) {
        case 0xF3: {
            const size_t address = r[2] | (r[3] << 8);
            const size_t length = r[4];
            if (length == 0) {
                return "write of 0 bytes";
            }
            if (length > size - 8) {
                return "write of " + std::to_string(length) + " bytes in a report of " +
                       std::to_string(size);
            }
            if (r[5] || r[6] || r[7]) {
                return "bytes 5..7 of a write are not 0";
            }
            if (address + length > kMemorySize) {
                return "write past the end of the memory";
            }
            if (!zeroFrom(8 + length)) {
                return "bytes after the written data are not 0";
            }
            return {};
        }
        case 0xF1: {
            if (r[2] != 2) {
                return "apply with byte 2 = " + std::to_string(r[2]);
            }
            const uint8_t flag = r[3];
            if (flag != 0x01 && flag != 0x02 && flag != 0x04 && flag != 0x08 && flag != 0x10) {
                return "unknown apply flag " + std::to_string(flag);
            }
            if (!zeroFrom(4)) {
                return "apply report with bytes after the flag";
            }
            return {};
        }
        case 0xF5:
            if (r[2] > 1) {
                return "unknown batch mark " + std::to_string(r[2]);
            }
            if (!zeroFrom(3)) {
                return "batch report with bytes after the mark";
            }
            return {};
        default:
            return "unknown command " + std::to_string(r[1]);
    }
}

void MouseFirmware::apply(const std::vector<uint8_t>& r) {
    switch (r[1]) {
        case 0xF3: {
            const size_t address = r[2] | (r[3] << 8);
            for (size_t i = 0; i < r[4]; ++i) {
                memory[address + i] = r[8 + i];
                writtenMap[address + i] = true;
            }
            break;
        }
        case 0xF1:
            applies.push_back(r[3]);
            break;
        case 0xF5:
            if (r[2] == 0) {
                ++begins;
                ++depth;
            } else {
                ++ends;
                depth = std::max(0, depth - 1);
            }
            break;
    }
    lastFeature[r[0]] = r;
}

std::vector<uint8_t> MouseFirmware::reply(uint8_t id) const {
    if (auto it = lastFeature.find(id); it != lastFeature.end()) {
        return it->second;
    }
    std::vector<uint8_t> out(featureReportSize(id), 0);
    out[0] = id;
    return out;
}

}  // namespace simmouse
