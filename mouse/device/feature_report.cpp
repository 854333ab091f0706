#include "mouse/device/feature_report.h"

#include "mouse/device/hid_discovery.h"
#include "mouse/device/pauser.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

#include <algorithm>

MouseFeatureReport::MouseFeatureReport(std::uint8_t reportId) {
    if (mouseFeatureReportSize(reportId) == 0)
        reportId = kShortReportId;
    size_ = mouseFeatureReportSize(reportId);
    buffer_[0] = reportId;
}

MouseFeatureReport MouseFeatureReport::write(std::uint16_t address,
                                             std::span<const std::uint8_t> data,
                                             std::uint8_t reportId) {
    MouseFeatureReport report(reportId);
    const std::size_t room = std::min<std::size_t>(report.size_ - kHeaderSize, 255);
    const std::size_t length = std::min(data.size(), room);
    report.buffer_[1] = static_cast<std::uint8_t>(FeatureCommand::Write);
    report.buffer_[2] = static_cast<std::uint8_t>(address & 0xFF);
    report.buffer_[3] = static_cast<std::uint8_t>(address >> 8);
    report.buffer_[4] = static_cast<std::uint8_t>(length);
    std::copy_n(data.begin(), length, report.buffer_.begin() + kHeaderSize);
    return report;
}

MouseFeatureReport MouseFeatureReport::apply(ApplyFlag flag) {
    MouseFeatureReport report(kShortReportId);
    report.buffer_[1] = static_cast<std::uint8_t>(FeatureCommand::Apply);
    report.buffer_[2] = 2;
    report.buffer_[3] = flag;
    return report;
}

MouseFeatureReport MouseFeatureReport::batch(BatchMark mark) {
    MouseFeatureReport report(kShortReportId);
    report.buffer_[1] = static_cast<std::uint8_t>(FeatureCommand::Batch);
    report.buffer_[2] = mark;
    return report;
}

bool sendMouseFeatureReport(const MouseFeatureReport& report) {
    hid_device* device = FeatureDeviceHandle;
    if (!device)
        return true;
    const std::span<const std::uint8_t> bytes = report.bytes();
    return hid_send_feature_report(device, bytes.data(), bytes.size()) >= 0;
}

bool sendSenderReport(const MouseFeatureReport& report, const char* failureLine, int pauseMs) {
    if (!sendMouseFeatureReport(report)) {
        if (failureLine)
            qCDebug(murionLog, "%s", failureLine);
        return false;
    }
    if (pauseMs > 0)
        protocolPause(pauseMs);
    return true;
}
