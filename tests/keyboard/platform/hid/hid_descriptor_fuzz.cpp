// Fuzzes the report-descriptor parser and the report field access on what it accepts, and the
// device-path helpers on the whole input as text. The input's first byte splits it: that many
// bytes (modulo the size) are the descriptor, the rest is report data.
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/hid/hid_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    HidDevicePathParts parts;
    if (HidParseDevicePath(text, &parts)) {
        // What parses must rebuild to a path that parses the same way.
        std::string again =
            HidMakeDevicePath(parts.node, parts.vendorId, parts.productId, parts.interfaceNumber,
                              parts.collection, parts.collection + 2, parts.instance);
        HidDevicePathParts second;
        if (!HidParseDevicePath(again, &second) || second.vendorId != parts.vendorId ||
            second.collection != parts.collection || second.node != parts.node) {
            __builtin_trap();
        }
    }
    (void)HidPathVendorId(text);
    (void)HidPathProductId(text);
    size_t split = 1 + (size > 1 ? data[0] % size : 0);
    if (split > size) {
        split = size;
    }
    const uint8_t* descriptor = data + 1;
    size_t descriptorSize = split - 1;
    const uint8_t* tail = data + split;
    size_t tailSize = size - split;

    HidDescriptorInfo info;
    if (!HidParseReportDescriptor(descriptor, descriptorSize, &info)) {
        return 0;
    }
    const HidReportType types[] = {HidReportType::Input, HidReportType::Output,
                                   HidReportType::Feature};
    for (const HidPreparsedData& pd : info.collections) {
        for (HidReportType type : types) {
            uint16_t length = type == HidReportType::Input    ? pd.caps.inputReportByteLength
                              : type == HidReportType::Output ? pd.caps.outputReportByteLength
                                                              : pd.caps.featureReportByteLength;
            std::vector<uint8_t> report(length);
            for (size_t i = 0; i < report.size() && i < tailSize; ++i) {
                report[i] = tail[i];
            }
            for (const HidButtonCaps& b : HidGetButtonCaps(pd, type)) {
                uint32_t room = HidMaxUsageListLength(pd, type, b.usagePage);
                if (room > 4096) {
                    room = 4096;
                }
                std::vector<uint16_t> usages(room);
                uint32_t n = room;
                HidGetUsages(pd, type, b.usagePage, b.linkCollection, usages.data(), &n,
                             report.data(), report.size());
                n = 1;
                HidGetUsages(pd, type, 0, 0, usages.empty() ? nullptr : usages.data(), &n,
                             report.data(), report.size());
            }
            for (const HidValueCaps& v : HidGetValueCaps(pd, type)) {
                uint32_t raw = 0;
                int32_t scaled = 0;
                HidGetUsageValue(pd, type, v.usagePage, v.linkCollection, v.usageMin, &raw,
                                 report.data(), report.size());
                HidGetScaledUsageValue(pd, type, v.usagePage, 0, v.usageMax, &scaled, report.data(),
                                       report.size());
            }
        }
    }
    return 0;
}
