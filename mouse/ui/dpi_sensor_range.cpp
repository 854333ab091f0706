#include "mouse/ui/dpi_sensor_range.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The 3327 row with the shorter range, taken by the products that list it below.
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

// The page's rules per product; a product it does not list has none of them.
struct DpiPageProduct {
    std::string_view name;
    bool short3327Range = false;  // sensor 3327 with the 12400 row
    bool enableBoxes = false;     // enable boxes and 301-wide bars
    bool fourStages = false;      // the fifth stage hidden
};

constexpr DpiPageProduct kPageProducts[] = {
    {"X535-RGB", true},
    {"TOLVEX", true},
    {"6396", true},
    {"VELMORA3", true},
    {"DUSKAR", true},
    {"X640-RGB", true},
    {"NORVAK2", true},
    {"LUMETH2", true},
    {"RAVOSK", true},
    {"6318 3327", true},
    {"6253 3327", true},
    {"6405 3327", true},
    {"6241-H", true},
    {"6367", true},
    {"6442-1", true},
    {"6262 3327", true},
    {"6470-A V1", true},
    {"6466", true},
    {"6450-A", true},
    {"6452", true, true},
    {"6442 3399", false, true},
    {"6442 3395", false, true},
    {"6247 3325", false, false, true},
};

DpiPageProduct pageProduct(const QString& productName) {
    const QByteArray utf8 = productName.toUtf8();
    const std::string_view name(utf8.constData(), size_t(utf8.size()));
    for (const DpiPageProduct& product : kPageProducts) {
        if (product.name == name)
            return product;
    }
    return {};
}

}  // namespace

std::optional<DpiSensorRange> dpiSensorRange(int sensor, const QString& productName) {
    if (sensor == 3327 && pageProduct(productName).short3327Range)
        return kShort3327;
    const auto row = std::find_if(kSensorRanges.begin(), kSensorRanges.end(),
                                  [sensor](const DpiSensorRange& r) { return r.sensor == sensor; });
    if (row == kSensorRanges.end())
        return std::nullopt;
    return *row;
}

bool dpiPageHasEnableBoxes(const QString& productName) {
    return pageProduct(productName).enableBoxes;
}

bool dpiPageHidesFifthStage(const QString& productName) {
    return pageProduct(productName).fourStages;
}

int dpiBarBaseWidth(const QString& productName) {
    return dpiPageHasEnableBoxes(productName) ? 301 : 331;
}
