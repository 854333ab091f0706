// Lighting records read from the keyboard: whatever the 42 bytes (short inputs padded with
// zeros), the decoder reads nothing outside them and keeps the report rate in its range (the
// colour choice is taken as it stands: the editor checks it before it shows it).
#include "keyboard/app/lighting_tables.h"
#include "tests/support/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<uint8_t, kLightingRecordBytes> record{};
    std::copy(data, data + std::min(size, record.size()), record.begin());
    LightingUiState state;
    DecodeLightingRecord(record.data(), state);
    check(state.reportRate >= 0 && state.reportRate <= 3);
    check(state.effect == record[0] && state.colorChoice == record[17]);
    return 0;
}
