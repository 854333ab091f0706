#pragma once
// HID report-descriptor parser and report field access. Pure code: no Qt, no system calls,
// so the fuzz target can build it on its own.
//
// How to use:
//   HidDescriptorInfo info;
//   if (!HidParseReportDescriptor(bytes, size, &info)) { ... not a usable descriptor ... }
//   for (const HidPreparsedData& tlc : info.collections) {
//       tlc.caps.usagePage, tlc.caps.usage, tlc.caps.inputReportByteLength ...
//       HidGetButtonCaps(tlc, HidReportType::Input) / HidGetValueCaps(...)
//   }
//   uint16_t usages[8]; uint32_t n = 8;
//   HidGetUsages(tlc, HidReportType::Input, 0x0C, 0, usages, &n, report, reportLength);
//
// One HidPreparsedData describes one top-level collection. Reports are passed whole: byte 0 is
// the report id (0 when the descriptor declares no report ids), the report's fields follow, and
// every report byte length includes that id byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class HidReportType : uint8_t { Input = 0, Output = 1, Feature = 2 };

// Outcome of the field-access functions (kept in records as a 32-bit value).
enum class HidStatus : uint32_t {
    Success = 0,
    Null = 1,                  // value outside its logical range on a field with a null state
    InvalidPreparsedData = 2,  // the collection description is empty or unusable
    InvalidReportType = 3,
    InvalidReportLength = 4,  // the report is not the collection's byte length for its type
    UsageNotFound = 5,
    ValueOutOfRange = 6,       // value outside its logical range
    BadLogPhyValues = 7,       // logical/physical extents that cannot scale
    BufferTooSmall = 8,        // more usages set than the list holds; the count needed is returned
    IncompatibleReportId = 9,  // the usage exists, but in reports of another id
};

// Capabilities of one top-level collection. Report byte lengths include the id byte and are 0
// when the collection has no report of that type.
struct HidCaps {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberLinkCollectionNodes = 0;
    uint16_t numberInputButtonCaps = 0;
    uint16_t numberInputValueCaps = 0;
    uint16_t numberOutputButtonCaps = 0;
    uint16_t numberOutputValueCaps = 0;
    uint16_t numberFeatureButtonCaps = 0;
    uint16_t numberFeatureValueCaps = 0;
};

// A button capability: usages reported as on/off (array fields, and 1-bit variable fields).
struct HidButtonCaps {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    uint16_t bitField = 0;        // the main item's flags
    uint16_t linkCollection = 0;  // 0 is the top-level collection itself
    uint16_t linkUsage = 0;
    uint16_t linkUsagePage = 0;
    bool isArray = false;
    bool isRange = false;
    bool isAbsolute = true;
    uint16_t usageMin = 0;  // equal to usageMax when isRange is false
    uint16_t usageMax = 0;
    uint16_t reportCount = 0;  // array elements, or bits of a variable field
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
};

// A value capability: a variable field of more than one bit.
struct HidValueCaps {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    uint16_t bitField = 0;
    uint16_t linkCollection = 0;
    uint16_t linkUsage = 0;
    uint16_t linkUsagePage = 0;
    bool isRange = false;
    bool isAbsolute = true;
    bool hasNull = false;
    uint16_t bitSize = 0;
    uint16_t reportCount = 0;  // elements this capability covers
    uint32_t units = 0;
    uint32_t unitsExp = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
};

// A collection nested in a top-level collection (index 0 is the top-level collection).
struct HidLinkCollectionNode {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    uint16_t parent = 0;
    uint8_t collectionType = 0;
};

// One usage or usage range of a main item, with the page it belongs to.
struct HidUsageSpan {
    uint16_t usagePage = 0;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    bool isRange = false;
    uint32_t count() const { return uint32_t(usageMax) - usageMin + 1; }
};

// One main item (Input, Output or Feature) as laid out in its report.
struct HidField {
    HidReportType type = HidReportType::Input;
    uint8_t reportId = 0;
    uint32_t bitOffset = 0;  // from the first bit after the id byte
    uint16_t bitSize = 0;
    uint32_t reportCount = 0;
    uint16_t flags = 0;  // bit 0 constant, bit 1 variable, bit 2 relative, bit 6 null state
    uint16_t linkCollection = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
    uint32_t units = 0;
    uint32_t unitsExp = 0;
    std::vector<HidUsageSpan> usages;  // in declaration order
    bool isArray() const { return (flags & 0x02) == 0; }
    bool isConstant() const { return (flags & 0x01) != 0; }
    bool isButton() const { return isArray() || bitSize == 1; }
};

// What the platform calls preparsed data: everything known about one top-level collection.
struct HidPreparsedData {
    HidCaps caps;
    uint8_t collectionType = 0;
    std::vector<HidButtonCaps> buttonCaps[3];  // by HidReportType
    std::vector<HidValueCaps> valueCaps[3];
    std::vector<HidLinkCollectionNode> linkCollections;
    std::vector<HidField> fields;       // this collection's main items, in order
    std::vector<uint8_t> reportIds[3];  // ids of this collection's reports, ascending
    bool usesReportIds = false;         // the descriptor declares report ids
};

struct HidDescriptorInfo {
    bool usesReportIds = false;
    std::vector<HidPreparsedData> collections;  // one per top-level collection, in order
};

// Parses a report descriptor. False (and a reason in *error when given) for a malformed one:
// truncated item, report id 0, unbalanced push/pop, a report longer than 65534 bytes.
// An unclosed collection at the end is closed silently; main items outside any collection
// take their place in the report layout but belong to no collection.
bool HidParseReportDescriptor(const uint8_t* data, size_t size, HidDescriptorInfo* out,
                              std::string* error = nullptr);

const std::vector<HidButtonCaps>& HidGetButtonCaps(const HidPreparsedData& pd, HidReportType type);
const std::vector<HidValueCaps>& HidGetValueCaps(const HidPreparsedData& pd, HidReportType type);

// Longest usage list HidGetUsages can return for the page (0: every page) in reports of the type.
uint32_t HidMaxUsageListLength(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage);

// True when reportId is one of this collection's reports of the type.
bool HidHasReportId(const HidPreparsedData& pd, HidReportType type, uint8_t reportId);

// The button usages of the page set in one report (all link collections when linkCollection is
// 0). On entry *usageLength is the room in usageList; on return the number of usages set. The
// rest of the list is zeroed, so a list with room to spare ends with 0.
// Array elements outside the logical range or the usage list, and usage 0, give no usage.
HidStatus HidGetUsages(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                       uint16_t linkCollection, uint16_t* usageList, uint32_t* usageLength,
                       const uint8_t* report, size_t reportLength);

// The raw (unsigned) value of a value usage in one report.
HidStatus HidGetUsageValue(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                           uint16_t linkCollection, uint16_t usage, uint32_t* value,
                           const uint8_t* report, size_t reportLength);

// The value scaled from its logical to its physical range (the logical range when no physical
// extents are given), signed when the logical minimum is negative.
HidStatus HidGetScaledUsageValue(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                                 uint16_t linkCollection, uint16_t usage, int32_t* value,
                                 const uint8_t* report, size_t reportLength);
