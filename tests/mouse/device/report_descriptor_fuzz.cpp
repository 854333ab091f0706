// Any byte string must parse without reading outside it, and a successful parse must be
// consistent: every id it lists came from a Report ID item or is 0.
#include "mouse/device/report_descriptor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportDescriptorInfo info = parseReportDescriptor(data, size);
    for (const HidTopLevelCollection& c : info.collections) {
        for (uint8_t id : c.inputReportIds) {
            if (!info.usesReportIds && id != 0) {
                std::abort();
            }
        }
        findCollection(info, c.usagePage, c.usage);
    }
    if (info.ok() && info.errorOffset != 0) {
        std::abort();
    }
    if (!info.ok() && info.errorOffset > size) {
        std::abort();
    }
    return 0;
}
