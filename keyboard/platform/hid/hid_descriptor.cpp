#include "keyboard/platform/hid/hid_descriptor.h"

#include <algorithm>

namespace {

constexpr uint32_t kMaxReportBits = 65534u * 8u;  // report byte lengths are 16-bit, id byte too
constexpr size_t kMaxPushDepth = 32;

struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
    uint32_t unitsExp = 0;
    uint32_t units = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
    // Raw maxima, reinterpreted once the minimum's sign is known.
    uint32_t logicalMaxRaw = 0;
    uint8_t logicalMaxSize = 0;
    uint32_t physicalMaxRaw = 0;
    uint8_t physicalMaxSize = 0;
};

struct LocalState {
    std::vector<HidUsageSpan> usages;
    std::vector<bool> extended;  // per usage: its page came with it (4-byte usage)
    bool haveMin = false;
    bool minExtended = false;
    HidUsageSpan pendingMin;
    bool inDelimiter = false;
    bool delimiterUsed = false;  // a delimited set keeps its first usage only
    void Clear() {
        usages.clear();
        extended.clear();
        haveMin = false;
        inDelimiter = false;
        delimiterUsed = false;
    }
    void Add(const HidUsageSpan& u, bool ext) {
        if (inDelimiter) {
            if (delimiterUsed) {
                return;
            }
            delimiterUsed = true;
        }
        usages.push_back(u);
        extended.push_back(ext);
    }
};

int32_t SignExtend(uint32_t value, unsigned bytes) {
    switch (bytes) {
        case 1:
            return int8_t(value);
        case 2:
            return int16_t(value);
        case 4:
            return int32_t(value);
        default:
            return 0;
    }
}

// A maximum is signed when the minimum is negative, else read as unsigned (as hid-core does),
// so that "Logical Maximum (255)" encoded in one byte reads 255.
int32_t ResolveMax(int32_t min, uint32_t raw, uint8_t size) {
    if (min < 0) {
        return SignExtend(raw, size);
    }
    return int32_t(raw);
}

size_t TypeIndex(HidReportType type) {
    return size_t(type);
}

bool ValidType(HidReportType type) {
    return size_t(type) < 3;
}

struct Parser {
    const uint8_t* data = nullptr;
    size_t size = 0;
    HidDescriptorInfo* out = nullptr;
    std::string error;

    GlobalState global;
    std::vector<GlobalState> stack;
    LocalState local;
    // Bits used so far per report type and id.
    uint32_t bits[3][256] = {};
    bool idUsed[3][256] = {};
    // Open collections: index of the node in the current top-level collection.
    std::vector<uint16_t> open;
    // Fields of no collection still take their place in the layout.

    bool Fail(const char* why) {
        error = why;
        return false;
    }

    HidUsageSpan MakeUsage(uint32_t value, unsigned bytes) const {
        HidUsageSpan u;
        if (bytes == 4) {
            u.usagePage = uint16_t(value >> 16);
        } else {
            u.usagePage = global.usagePage;
        }
        u.usageMin = u.usageMax = uint16_t(value);
        return u;
    }

    bool Local(unsigned tag, uint32_t value, unsigned bytes) {
        const bool ext = bytes == 4;
        switch (tag) {
            case 0:  // Usage
                local.Add(MakeUsage(value, bytes), ext);
                break;
            case 1:  // Usage Minimum
                if (local.haveMin) {
                    local.Add(local.pendingMin, local.minExtended);
                }
                local.pendingMin = MakeUsage(value, bytes);
                local.minExtended = ext;
                local.haveMin = true;
                break;
            case 2: {  // Usage Maximum
                HidUsageSpan max = MakeUsage(value, bytes);
                if (!local.haveMin) {
                    local.Add(max, ext);
                    break;
                }
                HidUsageSpan span = local.pendingMin;
                local.haveMin = false;
                if (max.usageMax >= span.usageMin) {
                    span.usageMax = max.usageMax;
                    span.isRange = span.usageMax != span.usageMin;
                }  // a reversed range names no usage but the minimum
                local.Add(span, local.minExtended);
                break;
            }
            case 10:  // Delimiter: 1 opens a set of alternative usages, 0 closes it
                local.inDelimiter = value == 1;
                local.delimiterUsed = false;
                break;
            default:  // designators and strings: not used
                break;
        }
        return true;
    }

    // A Usage Page given after short usages still applies to them (as hid-core reads it):
    // from the last usage back, re-page short usages until one already has the current page.
    void ApplyLastUsagePage() {
        if (local.haveMin && !local.minExtended) {
            local.pendingMin.usagePage = global.usagePage;
        }
        for (size_t i = local.usages.size(); i-- > 0;) {
            if (local.extended[i]) {
                continue;
            }
            if (local.usages[i].usagePage == global.usagePage) {
                break;
            }
            local.usages[i].usagePage = global.usagePage;
        }
    }

    bool Global(unsigned tag, uint32_t value, unsigned bytes) {
        int32_t s = SignExtend(value, bytes);
        switch (tag) {
            case 0:
                global.usagePage = uint16_t(value);
                break;
            case 1:
                global.logicalMin = s;
                break;
            case 2:
                global.logicalMaxRaw = value;
                global.logicalMaxSize = uint8_t(bytes);
                break;
            case 3:
                global.physicalMin = s;
                break;
            case 4:
                global.physicalMaxRaw = value;
                global.physicalMaxSize = uint8_t(bytes);
                break;
            case 5:
                global.unitsExp = value;
                break;
            case 6:
                global.units = value;
                break;
            case 7:
                global.reportSize = value;
                break;
            case 8:
                if (value == 0 || value > 255) {
                    return Fail("report id out of range");
                }
                global.reportId = uint8_t(value);
                out->usesReportIds = true;
                break;
            case 9:
                global.reportCount = value;
                break;
            case 10:
                if (stack.size() >= kMaxPushDepth) {
                    return Fail("push too deep");
                }
                stack.push_back(global);
                break;
            case 11:
                if (stack.empty()) {
                    return Fail("pop without push");
                }
                global = stack.back();
                stack.pop_back();
                break;
            default:
                break;
        }
        return true;
    }

    bool MainField(HidReportType type, uint32_t flags) {
        size_t t = TypeIndex(type);
        uint64_t fieldBits = uint64_t(global.reportSize) * global.reportCount;
        uint32_t& used = bits[t][global.reportId];
        if (used + fieldBits > kMaxReportBits) {
            return Fail("report too long");
        }
        if (global.reportSize > 0xFFFF) {
            return Fail("report size too large");
        }
        HidField f;
        f.type = type;
        f.reportId = global.reportId;
        f.bitOffset = used;
        f.bitSize = uint16_t(global.reportSize);
        f.reportCount = global.reportCount;
        f.flags = uint16_t(flags);
        f.logicalMin = global.logicalMin;
        f.logicalMax = ResolveMax(global.logicalMin, global.logicalMaxRaw, global.logicalMaxSize);
        f.physicalMin = global.physicalMin;
        f.physicalMax =
            ResolveMax(global.physicalMin, global.physicalMaxRaw, global.physicalMaxSize);
        f.units = global.units;
        f.unitsExp = global.unitsExp;
        f.usages = local.usages;
        if (local.haveMin) {
            f.usages.push_back(local.pendingMin);
        }
        used += uint32_t(fieldBits);
        idUsed[t][global.reportId] = true;
        if (!open.empty() && fieldBits > 0) {
            HidPreparsedData& tlc = out->collections.back();
            f.linkCollection = open.back();
            tlc.fields.push_back(std::move(f));
        }
        return true;
    }

    bool Collection(uint32_t type) {
        HidUsageSpan usage;
        if (!local.usages.empty()) {
            usage = local.usages.front();
        } else if (local.haveMin) {
            usage = local.pendingMin;
        }
        if (open.empty()) {
            HidPreparsedData tlc;
            tlc.collectionType = uint8_t(type);
            tlc.caps.usagePage = usage.usagePage;
            tlc.caps.usage = usage.usageMin;
            HidLinkCollectionNode node;
            node.usage = usage.usageMin;
            node.usagePage = usage.usagePage;
            node.collectionType = uint8_t(type);
            tlc.linkCollections.push_back(node);
            out->collections.push_back(std::move(tlc));
            open.push_back(0);
        } else {
            HidPreparsedData& tlc = out->collections.back();
            if (tlc.linkCollections.size() >= 0xFFFF) {
                return Fail("too many collections");
            }
            HidLinkCollectionNode node;
            node.usage = usage.usageMin;
            node.usagePage = usage.usagePage;
            node.parent = open.back();
            node.collectionType = uint8_t(type);
            tlc.linkCollections.push_back(node);
            open.push_back(uint16_t(tlc.linkCollections.size() - 1));
        }
        return true;
    }

    bool Main(unsigned tag, uint32_t value) {
        bool ok = true;
        ApplyLastUsagePage();
        switch (tag) {
            case 8:
                ok = MainField(HidReportType::Input, value);
                break;
            case 9:
                ok = MainField(HidReportType::Output, value);
                break;
            case 11:
                ok = MainField(HidReportType::Feature, value);
                break;
            case 10:
                ok = Collection(value);
                break;
            case 12:
                if (open.empty()) {
                    return Fail("end collection without collection");
                }
                open.pop_back();
                break;
            default:
                break;
        }
        local.Clear();
        return ok;
    }

    bool Run() {
        size_t pos = 0;
        while (pos < size) {
            uint8_t prefix = data[pos++];
            if (prefix == 0xFE) {  // long item: size, tag, data; none is defined
                if (pos + 2 > size) {
                    return Fail("truncated long item");
                }
                size_t len = data[pos];
                pos += 2;
                if (len > size - pos) {
                    return Fail("truncated long item");
                }
                pos += len;
                continue;
            }
            unsigned bytes = prefix & 3;
            if (bytes == 3) {
                bytes = 4;
            }
            unsigned type = (prefix >> 2) & 3;
            unsigned tag = prefix >> 4;
            if (bytes > size - pos) {
                return Fail("truncated item");
            }
            uint32_t value = 0;
            for (unsigned i = 0; i < bytes; ++i) {
                value |= uint32_t(data[pos + i]) << (8 * i);
            }
            pos += bytes;
            bool ok = true;
            switch (type) {
                case 0:
                    ok = Main(tag, value);
                    break;
                case 1:
                    ok = Global(tag, value, bytes);
                    break;
                case 2:
                    ok = Local(tag, value, bytes);
                    break;
                default:
                    break;
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }
};

// Calls fn(element, page, usage) for every element of a variable field in order; elements
// past the usages take the last one.
template <class Fn>
void ForEachElementUsage(const HidField& f, Fn fn) {
    if (f.usages.empty()) {
        return;
    }
    uint32_t element = 0;
    for (size_t i = 0; i < f.usages.size() && element < f.reportCount; ++i) {
        const HidUsageSpan& s = f.usages[i];
        uint32_t n = std::min(s.count(), f.reportCount - element);
        for (uint32_t k = 0; k < n; ++k) {
            fn(element++, s.usagePage, uint16_t(s.usageMin + k));
        }
    }
    const HidUsageSpan& last = f.usages.back();
    while (element < f.reportCount) {
        fn(element++, last.usagePage, last.usageMax);
    }
}

// Index into the concatenated usage list of an array field -> usage; false past the list.
class ArrayUsages {
public:
    explicit ArrayUsages(const HidField& f) : f_(f) {
        uint64_t base = 0;
        for (const HidUsageSpan& s : f.usages) {
            starts_.push_back(base);
            base += s.count();
        }
        total_ = base;
    }
    bool Get(uint64_t index, HidUsageSpan* out) const {
        if (index >= total_) {
            return false;
        }
        size_t i =
            size_t(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
        const HidUsageSpan& s = f_.usages[i];
        out->usagePage = s.usagePage;
        out->usageMin = out->usageMax = uint16_t(s.usageMin + (index - starts_[i]));
        return true;
    }

private:
    const HidField& f_;
    std::vector<uint64_t> starts_;
    uint64_t total_ = 0;
};

bool FieldHasPage(const HidField& f, uint16_t page) {
    if (page == 0) {
        return !f.usages.empty();
    }
    for (const HidUsageSpan& s : f.usages) {
        if (s.usagePage == page) {
            return true;
        }
    }
    return false;
}

void BuildCaps(HidPreparsedData& tlc, const Parser& p, bool usesIds) {
    tlc.usesReportIds = usesIds;
    for (size_t t = 0; t < 3; ++t) {
        std::vector<uint8_t>& ids = tlc.reportIds[t];
        for (const HidField& f : tlc.fields) {
            if (size_t(f.type) == t && std::find(ids.begin(), ids.end(), f.reportId) == ids.end()) {
                ids.push_back(f.reportId);
            }
        }
        std::sort(ids.begin(), ids.end());
        uint32_t longest = 0;
        for (uint8_t id : ids) {
            longest = std::max(longest, (p.bits[t][id] + 7) / 8 + 1);
        }
        uint16_t len = uint16_t(longest);
        if (t == 0) {
            tlc.caps.inputReportByteLength = len;
        } else if (t == 1) {
            tlc.caps.outputReportByteLength = len;
        } else {
            tlc.caps.featureReportByteLength = len;
        }
    }
    for (const HidField& f : tlc.fields) {
        if (f.isConstant() || f.usages.empty()) {
            continue;
        }
        size_t t = size_t(f.type);
        const HidLinkCollectionNode& link = tlc.linkCollections[f.linkCollection];
        if (f.isArray()) {
            for (const HidUsageSpan& s : f.usages) {
                HidButtonCaps c;
                c.usagePage = s.usagePage;
                c.reportId = f.reportId;
                c.bitField = f.flags;
                c.linkCollection = f.linkCollection;
                c.linkUsage = link.usage;
                c.linkUsagePage = link.usagePage;
                c.isArray = true;
                c.isRange = s.isRange;
                c.isAbsolute = (f.flags & 0x04) == 0;
                c.usageMin = s.usageMin;
                c.usageMax = s.usageMax;
                c.reportCount = uint16_t(std::min<uint32_t>(f.reportCount, 0xFFFF));
                c.logicalMin = f.logicalMin;
                c.logicalMax = f.logicalMax;
                tlc.buttonCaps[t].push_back(c);
            }
            continue;
        }
        // Variable: the spans cover elements in order; the last one covers what remains.
        uint32_t element = 0;
        for (size_t i = 0; i < f.usages.size() && element < f.reportCount; ++i) {
            const HidUsageSpan& s = f.usages[i];
            uint32_t covered = std::min(s.count(), f.reportCount - element);
            bool last = i + 1 == f.usages.size();
            if (last) {
                covered = f.reportCount - element;
            }
            uint16_t count16 = uint16_t(std::min<uint32_t>(covered, 0xFFFF));
            if (f.isButton()) {
                HidButtonCaps c;
                c.usagePage = s.usagePage;
                c.reportId = f.reportId;
                c.bitField = f.flags;
                c.linkCollection = f.linkCollection;
                c.linkUsage = link.usage;
                c.linkUsagePage = link.usagePage;
                c.isRange = s.isRange;
                c.isAbsolute = (f.flags & 0x04) == 0;
                c.usageMin = s.usageMin;
                c.usageMax = s.usageMax;
                c.reportCount = count16;
                c.logicalMin = f.logicalMin;
                c.logicalMax = f.logicalMax;
                tlc.buttonCaps[t].push_back(c);
            } else {
                HidValueCaps c;
                c.usagePage = s.usagePage;
                c.reportId = f.reportId;
                c.bitField = f.flags;
                c.linkCollection = f.linkCollection;
                c.linkUsage = link.usage;
                c.linkUsagePage = link.usagePage;
                c.isRange = s.isRange;
                c.isAbsolute = (f.flags & 0x04) == 0;
                c.hasNull = (f.flags & 0x40) != 0;
                c.bitSize = f.bitSize;
                c.reportCount = count16;
                c.units = f.units;
                c.unitsExp = f.unitsExp;
                c.logicalMin = f.logicalMin;
                c.logicalMax = f.logicalMax;
                c.physicalMin = f.physicalMin;
                c.physicalMax = f.physicalMax;
                c.usageMin = s.usageMin;
                c.usageMax = s.usageMax;
                tlc.valueCaps[t].push_back(c);
            }
            element += covered;
        }
    }
    auto count16 = [](size_t n) { return uint16_t(std::min<size_t>(n, 0xFFFF)); };
    tlc.caps.numberLinkCollectionNodes = count16(tlc.linkCollections.size());
    tlc.caps.numberInputButtonCaps = count16(tlc.buttonCaps[0].size());
    tlc.caps.numberInputValueCaps = count16(tlc.valueCaps[0].size());
    tlc.caps.numberOutputButtonCaps = count16(tlc.buttonCaps[1].size());
    tlc.caps.numberOutputValueCaps = count16(tlc.valueCaps[1].size());
    tlc.caps.numberFeatureButtonCaps = count16(tlc.buttonCaps[2].size());
    tlc.caps.numberFeatureValueCaps = count16(tlc.valueCaps[2].size());
}

uint16_t ReportLength(const HidPreparsedData& pd, HidReportType type) {
    switch (type) {
        case HidReportType::Input:
            return pd.caps.inputReportByteLength;
        case HidReportType::Output:
            return pd.caps.outputReportByteLength;
        default:
            return pd.caps.featureReportByteLength;
    }
}

// Little-endian bit field of up to 32 bits (higher bits of a wider field are ignored).
uint32_t ReadBits(const uint8_t* data, uint32_t bitOffset, uint32_t bitSize) {
    uint32_t n = std::min<uint32_t>(bitSize, 32);
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t bit = bitOffset + i;
        if ((data[bit >> 3] >> (bit & 7)) & 1) {
            value |= 1u << i;
        }
    }
    return value;
}

int64_t SignedValue(const HidField& f, uint32_t raw) {
    uint32_t n = std::min<uint32_t>(f.bitSize, 32);
    if (f.logicalMin < 0 && n > 0 && n < 32 && (raw >> (n - 1)) & 1) {
        return int64_t(raw) - (int64_t(1) << n);
    }
    if (f.logicalMin < 0 && n == 32) {
        return int32_t(raw);
    }
    return raw;
}

HidStatus CheckReport(const HidPreparsedData& pd, HidReportType type, const uint8_t* report,
                      size_t reportLength) {
    if (!ValidType(type)) {
        return HidStatus::InvalidReportType;
    }
    if (pd.linkCollections.empty()) {
        return HidStatus::InvalidPreparsedData;
    }
    uint16_t len = ReportLength(pd, type);
    if (report == nullptr || len == 0 || reportLength != len) {
        return HidStatus::InvalidReportLength;
    }
    return HidStatus::Success;
}

bool LinkMatches(const HidField& f, uint16_t linkCollection) {
    return linkCollection == 0 || f.linkCollection == linkCollection;
}

// Element of a value field that carries (page, usage), or false.
bool ValueElement(const HidField& f, uint16_t page, uint16_t usage, uint32_t* element) {
    uint32_t base = 0;
    for (const HidUsageSpan& s : f.usages) {
        if (s.usagePage == page && usage >= s.usageMin && usage <= s.usageMax) {
            uint32_t e = base + (usage - s.usageMin);
            if (e < f.reportCount) {
                *element = e;
                return true;
            }
            return false;
        }
        base += s.count();
    }
    return false;
}

HidStatus FindValue(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                    uint16_t linkCollection, uint16_t usage, const uint8_t* report,
                    size_t reportLength, const HidField** field, uint32_t* raw) {
    HidStatus st = CheckReport(pd, type, report, reportLength);
    if (st != HidStatus::Success) {
        return st;
    }
    bool elsewhere = false;
    for (const HidField& f : pd.fields) {
        if (f.type != type || f.isConstant() || f.isButton() || !LinkMatches(f, linkCollection)) {
            continue;
        }
        uint32_t element = 0;
        if (!ValueElement(f, usagePage, usage, &element)) {
            continue;
        }
        if (f.reportId != report[0]) {
            elsewhere = true;
            continue;
        }
        *field = &f;
        *raw = ReadBits(report + 1, f.bitOffset + element * f.bitSize, f.bitSize);
        return HidStatus::Success;
    }
    return elsewhere ? HidStatus::IncompatibleReportId : HidStatus::UsageNotFound;
}

}  // namespace

bool HidParseReportDescriptor(const uint8_t* data, size_t size, HidDescriptorInfo* out,
                              std::string* error) {
    *out = HidDescriptorInfo();
    if (data == nullptr && size > 0) {
        if (error) {
            *error = "no data";
        }
        return false;
    }
    Parser p;
    p.data = data;
    p.size = size;
    p.out = out;
    if (!p.Run()) {
        if (error) {
            *error = p.error;
        }
        *out = HidDescriptorInfo();
        return false;
    }
    for (HidPreparsedData& tlc : out->collections) {
        BuildCaps(tlc, p, out->usesReportIds);
    }
    return true;
}

const std::vector<HidButtonCaps>& HidGetButtonCaps(const HidPreparsedData& pd, HidReportType type) {
    static const std::vector<HidButtonCaps> none;
    return ValidType(type) ? pd.buttonCaps[TypeIndex(type)] : none;
}

const std::vector<HidValueCaps>& HidGetValueCaps(const HidPreparsedData& pd, HidReportType type) {
    static const std::vector<HidValueCaps> none;
    return ValidType(type) ? pd.valueCaps[TypeIndex(type)] : none;
}

uint32_t HidMaxUsageListLength(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage) {
    if (!ValidType(type)) {
        return 0;
    }
    uint64_t total = 0;
    for (const HidField& f : pd.fields) {
        if (f.type != type || f.isConstant() || !f.isButton() || !FieldHasPage(f, usagePage)) {
            continue;
        }
        if (f.isArray()) {
            total += f.reportCount;
        } else {
            ForEachElementUsage(f, [&](uint32_t, uint16_t page, uint16_t) {
                if (usagePage == 0 || page == usagePage) {
                    ++total;
                }
            });
        }
    }
    return uint32_t(std::min<uint64_t>(total, 0xFFFFFFFFu));
}

bool HidHasReportId(const HidPreparsedData& pd, HidReportType type, uint8_t reportId) {
    if (!ValidType(type)) {
        return false;
    }
    const std::vector<uint8_t>& ids = pd.reportIds[TypeIndex(type)];
    return std::binary_search(ids.begin(), ids.end(), reportId);
}

HidStatus HidGetUsages(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                       uint16_t linkCollection, uint16_t* usageList, uint32_t* usageLength,
                       const uint8_t* report, size_t reportLength) {
    if (usageLength == nullptr) {
        return HidStatus::BufferTooSmall;
    }
    uint32_t room = *usageLength;
    *usageLength = 0;
    HidStatus st = CheckReport(pd, type, report, reportLength);
    if (st != HidStatus::Success) {
        return st;
    }
    const uint8_t* body = report + 1;
    bool found = false;
    bool elsewhere = false;
    uint32_t count = 0;
    auto add = [&](uint16_t usage) {
        if (count < room && usageList != nullptr) {
            usageList[count] = usage;
        }
        ++count;
    };
    for (const HidField& f : pd.fields) {
        if (f.type != type || f.isConstant() || !f.isButton() || !LinkMatches(f, linkCollection) ||
            !FieldHasPage(f, usagePage)) {
            continue;
        }
        if (f.reportId != report[0]) {
            elsewhere = true;
            continue;
        }
        found = true;
        auto keep = [&](uint16_t page, uint16_t usage) {
            if (usage != 0 && (usagePage == 0 || page == usagePage)) {
                add(usage);
            }
        };
        if (f.isArray()) {
            ArrayUsages list(f);
            for (uint32_t e = 0; e < f.reportCount; ++e) {
                int64_t v = SignedValue(f, ReadBits(body, f.bitOffset + e * f.bitSize, f.bitSize));
                HidUsageSpan u;
                if (v < f.logicalMin || v > f.logicalMax ||
                    !list.Get(uint64_t(v - f.logicalMin), &u)) {
                    continue;  // out of range: no usage
                }
                keep(u.usagePage, u.usageMin);
            }
        } else {
            ForEachElementUsage(f, [&](uint32_t e, uint16_t page, uint16_t usage) {
                if (ReadBits(body, f.bitOffset + e, 1)) {
                    keep(page, usage);
                }
            });
        }
    }
    if (!found) {
        return elsewhere ? HidStatus::IncompatibleReportId : HidStatus::UsageNotFound;
    }
    *usageLength = count;
    if (usageList != nullptr) {
        for (uint32_t i = count; i < room; ++i) {
            usageList[i] = 0;
        }
    }
    return count > room ? HidStatus::BufferTooSmall : HidStatus::Success;
}

HidStatus HidGetUsageValue(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                           uint16_t linkCollection, uint16_t usage, uint32_t* value,
                           const uint8_t* report, size_t reportLength) {
    const HidField* f = nullptr;
    uint32_t raw = 0;
    HidStatus st =
        FindValue(pd, type, usagePage, linkCollection, usage, report, reportLength, &f, &raw);
    if (st == HidStatus::Success && value != nullptr) {
        *value = raw;
    }
    return st;
}

HidStatus HidGetScaledUsageValue(const HidPreparsedData& pd, HidReportType type, uint16_t usagePage,
                                 uint16_t linkCollection, uint16_t usage, int32_t* value,
                                 const uint8_t* report, size_t reportLength) {
    const HidField* f = nullptr;
    uint32_t raw = 0;
    HidStatus st =
        FindValue(pd, type, usagePage, linkCollection, usage, report, reportLength, &f, &raw);
    if (st != HidStatus::Success) {
        return st;
    }
    int64_t v = SignedValue(*f, raw);
    int64_t lmin = f->logicalMin;
    int64_t lmax = f->logicalMax;
    if (v < lmin || v > lmax) {
        return (f->flags & 0x40) ? HidStatus::Null : HidStatus::ValueOutOfRange;
    }
    int64_t pmin = f->physicalMin;
    int64_t pmax = f->physicalMax;
    if (pmin == 0 && pmax == 0) {
        pmin = lmin;
        pmax = lmax;
    }
    if (lmax == lmin) {
        return HidStatus::BadLogPhyValues;
    }
    int64_t scaled = pmin + (v - lmin) * (pmax - pmin) / (lmax - lmin);
    if (scaled < INT32_MIN || scaled > INT32_MAX) {
        return HidStatus::ValueOutOfRange;
    }
    if (value != nullptr) {
        *value = int32_t(scaled);
    }
    return HidStatus::Success;
}
