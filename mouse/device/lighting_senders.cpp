#include "mouse/device/lighting_senders.h"

#include "mouse/device/feature_report.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/product_protocol.h"
#include "mouse/device/senders.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// A record of the one-set layouts: the effect whose `LED_MODE` it shows (kLightOff: the empty
// record, flag and zeros), the record flag, device effect code and sub-mode.
struct SetRecord {
    LedEffect effect;
    std::uint8_t flag;
    std::uint8_t code;
    std::uint8_t subMode;
};

struct SetLayout {
    std::span<const SetRecord> records;
    std::span<const int> batchOrder;   // records that SendLedState writes, in order
    std::span<const int> singleOrder;  // records that SendSingleLedStateWithData writes
};

constexpr SetRecord k6390Records[] = {
    {kWave, 0x80, 5, 1},  {kSevenColourBreathing, 0x81, 2, 3}, {kBreathing, 0x81, 2, 1},
    {kFlash, 0x81, 4, 1}, {kFullLighted, 0x81, 1, 1},          {kLightOff, 0x80, 0, 0},
};
constexpr int k6390BatchOrder[] = {2, 0, 1, 4, 3};
constexpr int k6390SingleOrder[] = {2, 0, 1, 4, 3, 5};
constexpr SetLayout k6390Layout{k6390Records, k6390BatchOrder, k6390SingleOrder};

constexpr SetRecord kClass4Records[] = {
    {kBreathing, 0x81, 2, 1}, {kRainbow, 0x81, 3, 0},  {kFullLighted, 0x81, 1, 1},
    {kFlash, 0x81, 4, 1},     {kLightOff, 0x80, 0, 0},
};
constexpr int kClass4Order[] = {0, 1, 2, 3, 4};
constexpr SetLayout kClass4Layout{kClass4Records, kClass4Order, kClass4Order};

// Effect code, whether the speed is sent (else 0) and sub-mode of the per-profile layout.
struct ProfileEffect {
    std::uint8_t code;
    bool speed;
    std::uint8_t subMode;
};

constexpr std::array<ProfileEffect, kLedModeCount> kClass012Effects = {{
    {2, true, 1},
    {3, true, 1},
    {1, false, 1},
    {5, true, 1},
    {0, false, 0},
    {0, false, 0},
    {4, true, 1},
    {0, false, 0},
    {2, true, 3},
}};
constexpr std::array<ProfileEffect, kLedModeCount> kClass3Effects = {{
    {1, true, 4},
    {1, true, 8},
    {1, false, 2},
    {2, true, 0},
    {6, true, 0},
    {7, true, 0},
    {1, true, 16},
    {0, false, 0},
    {0, false, 0},
}};

std::uint8_t speedOf(const LedModeInfo& mode) {
    return static_cast<std::uint8_t>(9 - mode.breath);
}

struct Lighting {
    std::uint8_t mask = 0;
    std::vector<MouseFeatureReport> records;
};

// The bit of the record that holds the effect of profile 0; 0x01 when none does.
std::uint8_t setMask(const SetLayout& layout, int effect) {
    for (std::size_t k = 0; k < layout.records.size(); ++k) {
        if (layout.records[k].effect == effect)
            return static_cast<std::uint8_t>(1u << k);
    }
    return 0x01;
}

Lighting setLighting(const SetLayout& layout, const MouseProfile& profile, bool single) {
    Lighting lighting;
    lighting.mask = setMask(layout, profile.LedMode);
    for (const int k : single ? layout.singleOrder : layout.batchOrder) {
        const SetRecord& record = layout.records[static_cast<std::size_t>(k)];
        std::array<std::uint8_t, kLightingRecordSize> data{};
        data[0] = record.flag;
        if (record.effect != kLightOff) {
            const LedModeInfo& mode = profile.LED_MODE[record.effect];
            data[1] = static_cast<std::uint8_t>(mode.RGB.red());
            data[2] = static_cast<std::uint8_t>(mode.RGB.green());
            data[3] = static_cast<std::uint8_t>(mode.RGB.blue());
            data[4] = record.code;
            data[5] = speedOf(mode);
            data[6] = record.subMode;
            data[7] = static_cast<std::uint8_t>(mode.bright);
        }
        lighting.records.push_back(MouseFeatureReport::write(lightingRecordAddress(k), data));
    }
    return lighting;
}

// Bytes 1..7 of record i for profile i; byte 0 stays as the mouse has it.
Lighting perProfileLighting(const MouseSettings& settings, int lightClass) {
    const auto& effects = lightClass == 3 ? kClass3Effects : kClass012Effects;
    Lighting lighting;
    for (int i = 0; i < kProfileCount; ++i) {
        const MouseProfile& profile = settings.profiles[i];
        const int effect = ledModeIndex(profile);
        const LedModeInfo& mode = profile.LED_MODE[effect];
        const ProfileEffect& device = effects[effect];
        const std::array<std::uint8_t, kLightingRecordSize - 1> data = {
            static_cast<std::uint8_t>(mode.RGB.red()),
            static_cast<std::uint8_t>(mode.RGB.green()),
            static_cast<std::uint8_t>(mode.RGB.blue()),
            device.code,
            device.speed ? speedOf(mode) : std::uint8_t{0},
            device.subMode,
            static_cast<std::uint8_t>(mode.bright),
        };
        lighting.records.push_back(MouseFeatureReport::write(lightingRecordAddress(i) + 1, data));
    }
    return lighting;
}

Lighting lightingOf(const MouseSettings& settings, const ProductProtocol& product, bool single) {
    if (product.lighting6390)
        return setLighting(k6390Layout, settings.profiles[0], single);
    if (product.lightClass == 4)
        return setLighting(kClass4Layout, settings.profiles[0], single);
    return perProfileLighting(settings, product.lightClass);
}

// The header, then the records, each followed by 10 ms.
bool sendLighting(const Lighting& lighting, const char* failureLine) {
    const std::array<std::uint8_t, 2> header = {lighting.mask, 0};
    if (!sendSenderReport(MouseFeatureReport::write(kLightingHeaderAddress, header), failureLine,
                          10))
        return false;
    for (const MouseFeatureReport& record : lighting.records) {
        if (!sendSenderReport(record, failureLine, 10))
            return false;
    }
    return true;
}

}  // namespace

int SendLedState() {
    const ProductProtocol product = protocolOfModel();
    return sendLighting(lightingOf(DeviceSettings, product, false),
                        "SendLedState Unable to send a feature report.\n");
}

int SendSingleLedStateWithData(const MouseSettings& settings) {
    static constexpr char kLine[] = "SendSingleLedStateWithData Unable to send a feature report.\n";
    const ProductProtocol product = protocolOfModel();
    if (!sendLighting(lightingOf(settings, product, true), kLine) ||
        !sendSenderReport(MouseFeatureReport::apply(kApplyLighting), kLine))
        return 0;
    if (product.lighting6390)
        return 1;
    return SendProfileIndexOf(settings, false);
}
