// The mouse's input reports from anyone: the input is one report as a reader gets it (its
// length the input's, at most a read's 8 bytes). A status report decodes to its own bytes, or
// is dropped when another id or too short; a PC function presses only keys it releases again.
// The functions that start a program are not carried out here.
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/pauser.h"
#include "mouse/device/pc_functions.h"
#include "mouse/platform/key_synth.h"
#include "tests/support/fuzz_check.h"

#include <cstdint>
#include <map>

namespace {

// Counts each key's presses and releases.
class CountingKeys : public KeySynth {
public:
    bool key(PcKey key, bool down) override {
        held[key] += down ? 1 : -1;
        check(held[key] == 0 || held[key] == 1);
        return true;
    }
    std::map<PcKey, int> held;
};

class NoPauses : public Pauser {
public:
    void pause(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static NoPauses noPauses;
    setProtocolPauser(&noPauses);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kReadBytes = 8;
    unsigned char report[kReadBytes] = {};
    const size_t length = size < kReadBytes ? size : kReadBytes;
    for (size_t i = 0; i < length; ++i)
        report[i] = data[i];

    if (const std::optional<DeviceStatus> status = decodeStatusReport(report, length)) {
        check(report[0] == kDeviceStatusReportId && status->kind == report[1]);
        if (status->kind == kStatusLightMode)
            check(length >= 6 && status->value == report[3] && status->subMode == report[5]);
        else
            check(length >= 3 && status->value == report[2] && status->subMode == 0);
    } else {
        check(length < 3 || report[0] != kDeviceStatusReportId ||
              (report[1] == kStatusLightMode && length < 6));
    }

    const int number = pcFunctionOfReport(report, length);
    check(number == -1 || (length >= 3 && report[1] == kPcFunctionMarker && number == report[2]));
    if (number < 0 || number == kOpenBrowserHome || number == kOpenMailClient)
        return 0;
    CountingKeys keys;
    PerformPcFunction(std::uint8_t(number), keys);
    for (const auto& [key, held] : keys.held)
        check(held == 0);
    return 0;
}
