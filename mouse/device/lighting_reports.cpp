#include "mouse/device/lighting_reports.h"

#include "mouse/device/lighting_senders.h"

#include <optional>
#include <span>

namespace {

struct ReportRow {
    std::uint8_t effectByte;
    std::optional<std::uint8_t> subMode;  // none: any
    LedEffect effect;
};

constexpr std::nullopt_t kAny = std::nullopt;

constexpr ReportRow kClass012Rows[] = {
    {2, 1, kBreathing}, {3, 1, kRainbow},     {1, 1, kFullLighted},          {5, 1, kWave},
    {4, 1, kFlash},     {0, kAny, kLightOff}, {2, 3, kSevenColourBreathing},
};

constexpr ReportRow kClass3Rows[] = {
    {1, 4, kBreathing},         {1, 8, kRainbow},     {1, 2, kFullLighted}, {2, 0, kWave},
    {6, kAny, kGoWithoutTrace}, {7, kAny, kReactive}, {1, 16, kFlash},      {0, kAny, kLightOff},
};

constexpr ReportRow kClass4Rows[] = {
    {1, 1, kFullLighted},
    {3, kAny, kRainbow},
    {4, 1, kFlash},
    {0, kAny, kLightOff},
};

std::span<const ReportRow> rowsOfClass(int lightClass) {
    switch (lightClass) {
        case 0:
        case 1:
        case 2:
            return kClass012Rows;
        case 3:
            return kClass3Rows;
        case 4:
            return kClass4Rows;
        default:
            return {};
    }
}

}  // namespace

int LightModeFromDevice(int lightClass, std::uint8_t effectByte, std::uint8_t subModeByte) {
    for (const ReportRow& row : rowsOfClass(lightClass)) {
        if (row.effectByte == effectByte && (!row.subMode || *row.subMode == subModeByte))
            return row.effect;
    }
    return kBreathing;
}
