// Event reports from the keyboard: the input's first byte picks the report descriptor (even: the
// keyboard's own command and consumer interface; odd: the next byte's count of the bytes after
// it), the rest is reports, each a length byte and that many bytes (cut to the collection's input
// report length, as a read cuts them). On every collection the descriptor gives, each report
// decodes as the collection's usage table reads it after a parse: -1, 0 or a usage of the first
// entry's range, reading nothing outside the report. On the keyboard's own consumer collection a
// whole event report of one usage gives that usage.
#include "keyboard/device/device_events.h"
#include "keyboard/device/input_usage_table.h"
#include "keyboard/platform/hid/hid_descriptor.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/support/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint8_t kConsumerReportId = 3;
constexpr size_t kConsumerReportBytes = 5;  // id, two 16-bit usages
constexpr int kLastConsumerUsage = 0x1FFF;

// What the event reader took from the table of an interface after a parse of the report.
int CodeFromParsedTable(const std::vector<HidUsageData>& table, const uint8_t* report) {
    if (table.empty()) {
        return -1;
    }
    const HidUsageData& first = table.front();
    if (first.reportId != report[0] || !first.isButton || first.usageList.empty() ||
        first.status != static_cast<uint32_t>(HidStatus::Success)) {
        return -1;
    }
    return first.usageList[0];
}

bool IsKeyboardConsumer(const std::vector<HidUsageData>& table) {
    return !table.empty() && table.front().isButton && table.front().usagePage == 0x0C &&
           table.front().reportId == kConsumerReportId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool own = data[0] % 2 == 0;
    size_t pos = 1;
    std::vector<uint8_t> descriptor;
    if (own) {
        descriptor = sim::CommandAndConsumerDescriptor();
    } else {
        const size_t length = pos < size ? std::min<size_t>(data[pos], size - pos - 1) : 0;
        descriptor.assign(data + pos + 1, data + pos + 1 + length);
        pos += 1 + length;
    }
    HidDescriptorInfo info;
    if (!HidParseReportDescriptor(descriptor.data(), descriptor.size(), &info)) {
        check(!own);
        return 0;
    }
    std::vector<std::vector<uint8_t>> reports;
    while (pos < size) {
        const size_t length = std::min<size_t>(data[pos], size - pos - 1);
        reports.emplace_back(data + pos + 1, data + pos + 1 + length);
        pos += 1 + length;
    }

    for (const HidPreparsedData& pd : info.collections) {
        const std::vector<HidUsageData> layout = BuildInputUsageTable(pd);
        std::vector<HidUsageData> parsed = layout;
        for (const std::vector<uint8_t>& whole : reports) {
            // A read gives at most the input report length; a buffer of exactly the bytes read
            // lets the sanitizer see any read past them.
            const std::vector<uint8_t> report(
                whole.begin(),
                whole.begin() + std::min<size_t>(whole.size(), pd.caps.inputReportByteLength));
            if (report.empty()) {
                check(DecodeEventReport(pd, layout, report.data(), 0) == -1);
                continue;
            }
            const int code = DecodeEventReport(pd, layout, report.data(), report.size());
            ParseInputUsages(pd, &parsed, report.data(), report.size());
            check(code == CodeFromParsedTable(parsed, report.data()));
            check(code <= 0 ||
                  (code >= layout.front().usageMin && code <= layout.front().usageMax));
            if (own && IsKeyboardConsumer(layout) && report.size() == kConsumerReportBytes &&
                report[0] == kConsumerReportId && report[3] == 0 && report[4] == 0) {
                const int usage = report[1] | report[2] << 8;
                if (usage <= kLastConsumerUsage) {
                    check(code == usage);
                }
            }
        }
    }
    return 0;
}
