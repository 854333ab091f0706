#include "keyboard/device/input_usage_table.h"

#include <algorithm>

std::vector<HidUsageData> BuildInputUsageTable(const HidPreparsedData& pd) {
    std::vector<HidUsageData> table;
    for (const HidButtonCaps& bc : HidGetButtonCaps(pd, HidReportType::Input)) {
        HidUsageData entry;
        entry.isButton = 1;
        entry.usagePage = bc.usagePage;
        entry.reportId = bc.reportId;
        entry.usageMin = bc.usageMin;
        entry.usageMax = bc.isRange ? bc.usageMax : bc.usageMin;
        entry.maxUsages = HidMaxUsageListLength(pd, HidReportType::Input, bc.usagePage);
        entry.usageList.assign(entry.maxUsages, 0);
        table.push_back(std::move(entry));
    }
    for (const HidValueCaps& vc : HidGetValueCaps(pd, HidReportType::Input)) {
        uint16_t last = vc.isRange ? vc.usageMax : vc.usageMin;
        for (uint32_t u = vc.usageMin; u <= last; ++u) {
            HidUsageData entry;
            entry.usagePage = vc.usagePage;
            entry.reportId = vc.reportId;
            entry.usage = static_cast<uint16_t>(u);
            table.push_back(std::move(entry));
        }
    }
    return table;
}

HidStatus ReadButtonUsages(const HidPreparsedData& pd, HidUsageData* entry, const uint8_t* report,
                           size_t length) {
    std::vector<uint16_t> got(std::max<uint32_t>(entry->maxUsages, 1), 0);
    uint32_t n = static_cast<uint32_t>(got.size());
    HidStatus status =
        HidGetUsages(pd, HidReportType::Input, entry->usagePage, 0, got.data(), &n, report, length);
    entry->status = static_cast<uint32_t>(status);
    if (status == HidStatus::Success) {
        size_t kept = 0;
        for (uint32_t i = 0; i < n && i < got.size(); ++i) {
            if (got[i] >= entry->usageMin && got[i] <= entry->usageMax &&
                kept < entry->usageList.size()) {
                entry->usageList[kept++] = got[i];
            }
        }
        if (kept < entry->usageList.size()) {
            entry->usageList[kept] = 0;
        }
    }
    return status;
}

bool ParseInputUsages(const HidPreparsedData& pd, std::vector<HidUsageData>* table,
                      const uint8_t* report, size_t length) {
    if (report == nullptr || length == 0) {
        return false;
    }
    const uint8_t reportId = report[0];
    for (HidUsageData& entry : *table) {
        if (entry.reportId != reportId) {
            continue;
        }
        if (entry.isButton) {
            ReadButtonUsages(pd, &entry, report, length);
        } else {
            uint32_t raw = 0;
            HidStatus status = HidGetUsageValue(pd, HidReportType::Input, entry.usagePage, 0,
                                                entry.usage, &raw, report, length);
            entry.status = static_cast<uint32_t>(status);
            if (status != HidStatus::Success) {
                return false;
            }
            entry.rawValue = raw;
            int32_t scaled = 0;
            status = HidGetScaledUsageValue(pd, HidReportType::Input, entry.usagePage, 0,
                                            entry.usage, &scaled, report, length);
            entry.status = static_cast<uint32_t>(status);
            if (status == HidStatus::Success) {
                entry.scaledValue = scaled;
            }
        }
        entry.isSet = 1;
    }
    return true;
}
