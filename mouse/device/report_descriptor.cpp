#include "mouse/device/report_descriptor.h"

#include <algorithm>

namespace {

constexpr size_t kMaxGlobalStack = 32;

struct GlobalState {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
};

// Usages of the local state: a 4-byte usage carries its own page, shorter ones take the usage
// page in effect at the main item.
struct LocalUsage {
    uint32_t value;
    bool extended;
};

void addId(std::vector<uint8_t>& ids, uint8_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

}  // namespace

ReportDescriptorInfo parseReportDescriptor(const uint8_t* data, size_t size) {
    ReportDescriptorInfo info;
    if (!data) {
        size = 0;
    }
    GlobalState global;
    std::vector<GlobalState> stack;
    std::vector<LocalUsage> usages;
    int depth = 0;
    auto fail = [&](ReportDescriptorStatus status, size_t offset) {
        info.status = status;
        info.errorOffset = offset;
        return info;
    };

    size_t pos = 0;
    while (pos < size) {
        const size_t itemStart = pos;
        const uint8_t prefix = data[pos];
        if (prefix == 0xFE) {  // long item: size, tag, data; carries nothing we need
            if (size - pos < 3 || size - pos - 3 < data[pos + 1]) {
                return fail(ReportDescriptorStatus::Truncated, itemStart);
            }
            pos += 3 + data[pos + 1];
            continue;
        }
        const size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (size - pos - 1 < length) {
            return fail(ReportDescriptorStatus::Truncated, itemStart);
        }
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i) {
            value |= static_cast<uint32_t>(data[pos + 1 + i]) << (8 * i);
        }
        pos += 1 + length;
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;

        if (type == 0) {  // main
            HidTopLevelCollection* current = depth > 0 ? &info.collections.back() : nullptr;
            switch (tag) {
                case 0xA: {  // Collection
                    uint16_t page = global.usagePage;
                    uint16_t usage = 0;
                    const bool hasUsage = !usages.empty();
                    if (hasUsage) {
                        const LocalUsage& first = usages.front();
                        usage = static_cast<uint16_t>(first.value & 0xFFFF);
                        if (first.extended) {
                            page = static_cast<uint16_t>(first.value >> 16);
                        }
                    }
                    if (depth == 0) {
                        HidTopLevelCollection c;
                        c.usagePage = page;
                        c.usage = usage;
                        info.collections.push_back(c);
                    } else if (hasUsage) {
                        current->nestedUsages.emplace_back(page, usage);
                    }
                    ++depth;
                    break;
                }
                case 0xC:  // End Collection
                    if (depth == 0) {
                        return fail(ReportDescriptorStatus::Unbalanced, itemStart);
                    }
                    --depth;
                    break;
                case 0x8:  // Input
                    if (current) {
                        addId(current->inputReportIds, global.reportId);
                    }
                    break;
                case 0x9:  // Output
                    if (current) {
                        addId(current->outputReportIds, global.reportId);
                    }
                    break;
                case 0xB:  // Feature
                    if (current) {
                        addId(current->featureReportIds, global.reportId);
                    }
                    break;
                default:
                    break;
            }
            usages.clear();
        } else if (type == 1) {  // global
            switch (tag) {
                case 0x0:
                    global.usagePage = static_cast<uint16_t>(value & 0xFFFF);
                    break;
                case 0x8:
                    if (value == 0 || value > 0xFF) {
                        return fail(ReportDescriptorStatus::BadReportId, itemStart);
                    }
                    global.reportId = static_cast<uint8_t>(value);
                    info.usesReportIds = true;
                    break;
                case 0xA:
                    if (stack.size() >= kMaxGlobalStack) {
                        return fail(ReportDescriptorStatus::StackError, itemStart);
                    }
                    stack.push_back(global);
                    break;
                case 0xB:
                    if (stack.empty()) {
                        return fail(ReportDescriptorStatus::StackError, itemStart);
                    }
                    global = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == 2) {  // local
            if (tag == 0x0) {
                usages.push_back({value, length == 4});
            }
        }
    }
    if (depth != 0) {
        return fail(ReportDescriptorStatus::Truncated, size);
    }
    return info;
}

const HidTopLevelCollection* findCollection(const ReportDescriptorInfo& info, uint16_t usagePage,
                                            uint16_t usage) {
    for (const HidTopLevelCollection& c : info.collections) {
        if (c.usagePage == usagePage && c.usage == usage) {
            return &c;
        }
    }
    for (const HidTopLevelCollection& c : info.collections) {
        for (const auto& [page, nestedUsage] : c.nestedUsages) {
            if (page == usagePage && nestedUsage == usage) {
                return &c;
            }
        }
    }
    return nullptr;
}

std::string describeStatus(ReportDescriptorStatus status) {
    switch (status) {
        case ReportDescriptorStatus::Ok:
            return "ok";
        case ReportDescriptorStatus::Truncated:
            return "truncated";
        case ReportDescriptorStatus::Unbalanced:
            return "End Collection without Collection";
        case ReportDescriptorStatus::BadReportId:
            return "report id out of range";
        case ReportDescriptorStatus::StackError:
            return "unbalanced Push/Pop";
    }
    return "unknown";
}
