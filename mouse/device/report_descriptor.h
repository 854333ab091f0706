#pragma once

// A small HID report-descriptor parser: which report ids each top-level collection declares.
// Linux gives one hidraw node per interface, so the two collections of the mouse share one node
// and every handle receives the input reports of both; the report ids tell them apart. Plain
// C++ (no Qt), callable from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HidTopLevelCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<uint8_t> inputReportIds;  // in order of first appearance; 0 = no report id
    std::vector<uint8_t> featureReportIds;
    std::vector<uint8_t> outputReportIds;
    std::vector<std::pair<uint16_t, uint16_t>> nestedUsages;  // (page, usage) of inner collections
};

enum class ReportDescriptorStatus {
    Ok,
    Truncated,    // an item runs past the end, or a collection is not closed
    Unbalanced,   // End Collection without a Collection
    BadReportId,  // Report ID 0 or above 255
    StackError,   // Pop without Push, or Push nested too deep
};

struct ReportDescriptorInfo {
    ReportDescriptorStatus status = ReportDescriptorStatus::Ok;
    size_t errorOffset = 0;                          // byte offset of the item that failed
    bool usesReportIds = false;                      // the descriptor has a Report ID item
    std::vector<HidTopLevelCollection> collections;  // in descriptor order; partial on failure

    bool ok() const { return status == ReportDescriptorStatus::Ok; }
};

// Parses a report descriptor. Never reads outside [data, data + size); a damaged descriptor gives
// a status other than Ok together with what was parsed before the damage.
ReportDescriptorInfo parseReportDescriptor(const uint8_t* data, size_t size);

// The top-level collection with this usage pair; failing that, the one that contains a nested
// collection with it (hidapi lists nested collections as devices too). nullptr when none.
const HidTopLevelCollection* findCollection(const ReportDescriptorInfo& info, uint16_t usagePage,
                                            uint16_t usage);

std::string describeStatus(ReportDescriptorStatus status);
