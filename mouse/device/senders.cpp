#include "mouse/device/senders.h"

#include "mouse/device/memory_map.h"
#include "mouse/device/pauser.h"
#include "mouse/device/product_protocol.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

#include <array>
#include <cstdint>

namespace {

bool isProfileIndex(int index) {
    return index >= 0 && index < kProfileCount;
}

// The five bytes of DPI stage s of a profile: used, then the X and Y register pairs (Y first
// for sensor 3104, Y zero for sensor 3335).
std::array<std::uint8_t, kStageRecordSize> stageRecord(const DpiInfo& stage, int s,
                                                       const ProductProtocol& product) {
    const StageRegisters x = encodeStage(static_cast<int>(stage.x), product.sensor, StageAxis::X);
    const StageRegisters y = encodeStage(static_cast<int>(stage.y), product.sensor, StageAxis::Y);
    std::array<std::uint8_t, kStageRecordSize> record{};
    record[0] = product.threeProfiles && s == kStageCount - 1 ? 0 : stage.used;
    if (product.sensor == 3104) {
        record[1] = y.reg;
        record[2] = y.mode;
        record[3] = x.reg;
        record[4] = x.mode;
    } else {
        record[1] = x.reg;
        record[2] = x.mode;
        if (product.sensor != 3335) {
            record[3] = y.reg;
            record[4] = y.mode;
        }
    }
    return record;
}

}  // namespace

void SendBatchMark(BatchMark mark) {
    sendSenderReport(MouseFeatureReport::batch(mark), "Unable to send a feature report.\n");
    protocolPause(10);
}

int SendKeyMapMode() {
    const std::array<std::uint8_t, 2> data = {0, 0};
    return sendSenderReport(MouseFeatureReport::write(kKeyMapModeAddress, data),
                            "SendKeyMapMode Unable to send a feature report.\n", 10);
}

int SendProfileMask() {
    const std::array<std::uint8_t, 1> data = {
        static_cast<std::uint8_t>(protocolOfModel().threeProfiles ? 7 : 31)};
    return sendSenderReport(MouseFeatureReport::write(kProfileMaskAddress, data),
                            "SendProfileMask Unable to send a feature report.\n", 10);
}

int SendPollRate(bool apply) {
    const auto& p = DeviceSettings.profiles;
    const std::array<std::uint8_t, 6> first = {p[0].pollrate, 0, p[1].pollrate, 0,
                                               p[2].pollrate, 0};
    const std::array<std::uint8_t, 4> second = {p[3].pollrate, 0, p[4].pollrate, 0};
    if (!sendSenderReport(MouseFeatureReport::write(kPollRateAddress, first),
                          "SendPollRate Unable to send a feature report 1.\n", 50))
        return 0;
    if (!sendSenderReport(MouseFeatureReport::write(kPollRateSecondAddress, second),
                          "SendPollRate Unable to send a feature report 2.\n", 50))
        return 0;
    if (apply && !sendSenderReport(MouseFeatureReport::apply(kApplyRate),
                                   "SendPollRate Unable to send a feature report 3.\n"))
        return 0;
    return 1;
}

int SendScrollSpeed() {
    std::array<std::uint8_t, 2 * kProfileCount> data{};
    for (int p = 0; p < kProfileCount; ++p)
        data[2 * p] = DeviceSettings.profiles[p].scrollspeed;
    return sendSenderReport(MouseFeatureReport::write(kScrollSpeedAddress, data, kMediumReportId),
                            "SendScrollSpeed Unable to send a feature report\n", 100);
}

int SendCurrentDpiStages(bool apply) {
    for (int p = 0; p < kProfileCount; ++p) {
        const std::array<std::uint8_t, 1> data = {
            static_cast<std::uint8_t>(activeStageIndex(DeviceSettings.profiles[p]))};
        if (!sendSenderReport(MouseFeatureReport::write(activeStageAddress(p), data), nullptr))
            return 0;
    }
    if (!apply)
        return 1;
    return sendSenderReport(MouseFeatureReport::apply(kApplyDpi), nullptr) &&
           sendSenderReport(MouseFeatureReport::apply(kApplyActiveStages), nullptr);
}

int SendDpi(int profile, bool apply) {
    if (!isProfileIndex(profile)) {
        qCDebug(murionLog, "SendDpi: no on-board profile %d\n", profile);
        return 0;
    }
    const ProductProtocol product = protocolOfModel();
    const MouseProfile& settings = DeviceSettings.profiles[profile];
    for (int s = 0; s < kStageCount; ++s) {
        const auto record = stageRecord(settings.DPI_INFO[s], s, product);
        if (!sendSenderReport(MouseFeatureReport::write(stageRecordAddress(profile, s), record),
                              nullptr))
            return 0;
    }
    if (!apply)
        return 1;
    return sendSenderReport(MouseFeatureReport::apply(kApplyDpi), nullptr);
}

int SendLiftOffDistance(std::uint8_t value) {
    if (!protocolOfModel().liftOff)
        return 1;
    const std::array<std::uint8_t, 2> data = {value, 0};
    return sendSenderReport(MouseFeatureReport::write(kLiftOffAddress, data), nullptr) &&
           sendSenderReport(MouseFeatureReport::apply(kApplyRate), nullptr, 100);
}

int SendCurrentProfile(int index) {
    if (!isProfileIndex(index)) {
        qCDebug(murionLog, "SendCurrentProfile: no on-board profile %d\n", index);
        return 0;
    }
    const std::array<std::uint8_t, 2> data = {static_cast<std::uint8_t>(index), 0};
    return sendSenderReport(MouseFeatureReport::write(kCurrentProfileAddress, data), nullptr) &&
           sendSenderReport(MouseFeatureReport::apply(kApplyCurrentProfile), nullptr, 100);
}

int SendCurrentProfileIndex(bool apply) {
    return SendProfileIndexOf(LiveSettings, apply);
}

int SendProfileIndexOf(const MouseSettings& settings, bool apply) {
    const std::array<std::uint8_t, 2> data = {
        static_cast<std::uint8_t>(currentProfileIndex(settings)), 0};
    const MouseFeatureReport write = MouseFeatureReport::write(kCurrentProfileAddress, data);
    if (!apply)
        return sendSenderReport(write, nullptr, 100);
    return sendSenderReport(write, nullptr) &&
           sendSenderReport(MouseFeatureReport::apply(kApplyCurrentProfile), nullptr, 100);
}

int SendButtonRefesh() {
    struct Step {
        ApplyFlag flag;
        const char* line;
    };
    static constexpr Step steps[] = {
        {kApplyLighting, "SendButtonRefesh Unable to send a feature report 1\n"},
        {kApplyCurrentProfile, "SendButtonRefesh Unable to send a feature report 2\n"},
        {kApplyDpi, "SendButtonRefesh Unable to send a feature report 3\n"},
        {kApplyRate, "SendButtonRefesh Unable to send a feature report 4\n"},
        {kApplyActiveStages, "SendButtonRefesh Unable to send a feature report 5\n"},
    };
    for (const Step& step : steps) {
        if (!sendSenderReport(MouseFeatureReport::apply(step.flag), step.line))
            return 0;
    }
    return 1;
}
