#pragma once

// The feature reports that configure the mouse: [report id][command][address low][address high]
// [length][0 0 0][data...], zero-filled to the size of the report id. Sent on
// FeatureDeviceHandle (hid_discovery.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Report ids and their fixed sizes: 2 = 16 bytes, 3 = 64, 4 = 1024.
inline constexpr std::uint8_t kShortReportId = 2;
inline constexpr std::uint8_t kMediumReportId = 3;
inline constexpr std::uint8_t kLongReportId = 4;

// The size of a report id's report; 0 for an id the mouse does not take.
constexpr std::size_t mouseFeatureReportSize(std::uint8_t reportId) {
    switch (reportId) {
        case kShortReportId:
            return 16;
        case kMediumReportId:
            return 64;
        case kLongReportId:
            return 1024;
        default:
            return 0;
    }
}

enum class FeatureCommand : std::uint8_t {
    Apply = 0xF1,  // take the written memory of one kind into use
    Write = 0xF3,  // write the data bytes from the address on
    Batch = 0xF5,  // begin or end of the send-everything batch
};

// What an apply report takes into use; one flag per report.
enum ApplyFlag : std::uint8_t {
    kApplyCurrentProfile = 0x01,  // the current on-board profile
    kApplyDpi = 0x02,             // the DPI stage records and the active stages
    kApplyLighting = 0x04,        // the lighting header and records
    kApplyRate = 0x08,            // the report rate and the lift-off distance
    kApplyActiveStages = 0x10,    // the active DPI stages
};

enum BatchMark : std::uint8_t {
    kBatchBegin = 0,
    kBatchEnd = 1,
};

class MouseFeatureReport {
public:
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kMaxSize = 1024;

    // A write of the data from the address on, in a report of the id (2, 3 or 4; any other id
    // is taken as 2). Data beyond what the report holds (8, 56 or 255 bytes) is left out.
    static MouseFeatureReport write(std::uint16_t address, std::span<const std::uint8_t> data,
                                    std::uint8_t reportId = kShortReportId);
    // 02 F1 02 flag, then zeros.
    static MouseFeatureReport apply(ApplyFlag flag);
    // 02 F5 mark, then zeros.
    static MouseFeatureReport batch(BatchMark mark);

    std::uint8_t reportId() const { return buffer_[0]; }
    FeatureCommand command() const { return static_cast<FeatureCommand>(buffer_[1]); }
    std::uint16_t address() const {
        return static_cast<std::uint16_t>(buffer_[2] | (buffer_[3] << 8));
    }
    std::uint8_t length() const { return buffer_[4]; }
    // The whole report as it is sent, report id first.
    std::span<const std::uint8_t> bytes() const { return {buffer_.data(), size_}; }

private:
    explicit MouseFeatureReport(std::uint8_t reportId);

    std::array<std::uint8_t, kMaxSize> buffer_{};
    std::size_t size_ = 0;
};

// Sends the report on FeatureDeviceHandle. True when it was sent, and when no device is open
// (nothing is sent then); false when hidapi refused it. GUI thread.
bool sendMouseFeatureReport(const MouseFeatureReport& report);

// One report of a sender, by the rule that every sender follows: when the report fails, the
// failure line (unless null) goes to the debug output and the result is false, with no pause;
// otherwise the pause follows (none for 0) and the result is true. GUI thread.
bool sendSenderReport(const MouseFeatureReport& report, const char* failureLine, int pauseMs = 0);
