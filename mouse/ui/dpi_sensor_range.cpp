#include "mouse/ui/dpi_sensor_range.h"

#include "mouse/device/products.h"

#include <algorithm>
#include <array>

namespace {

// The 3327 row with the shorter range, taken by the products with `kShort3327DpiRange`.
constexpr DpiSensorRange kShort3327{3327, 200, 12400, 1, 92, false};

constexpr std::array<DpiSensorRange, 11> kSensorRanges = {{
    {3104, 500, 8000, 14, 159, true},
    {3212, 600, 7200, 16, 111, false},
    {3325, 100, 10000, 1, 75, false},
    {3327, 200, 16400, 1, 106, false},
    {3333, 200, 16000, 2, 120, false},
    {3335, 100, 32000, 1, 240, false},
    {3360, 100, 24000, 1, 180, true},
    {3389, 100, 32000, 2, 480, true},
    {3395, 50, 52000, 0, 779, true},
    {3399, 50, 40000, 0, 599, true},
    kShort3327,
}};

}  // namespace

std::optional<DpiSensorRange> dpiSensorRange(int sensor, const QString& productName) {
    if (sensor == 3327 && productHasTrait(productName, kShort3327DpiRange))
        return kShort3327;
    const auto row = std::find_if(kSensorRanges.begin(), kSensorRanges.end(),
                                  [sensor](const DpiSensorRange& r) { return r.sensor == sensor; });
    if (row == kSensorRanges.end())
        return std::nullopt;
    return *row;
}

bool dpiPageHasEnableBoxes(const QString& productName) {
    return productHasTrait(productName, kDpiEnableBoxes);
}

bool dpiPageHidesFifthStage(const QString& productName) {
    return productHasTrait(productName, kThreeProfiles);
}

int dpiBarBaseWidth(const QString& productName) {
    return dpiPageHasEnableBoxes(productName) ? 301 : 331;
}
