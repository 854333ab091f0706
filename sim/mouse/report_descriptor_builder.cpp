// Report descriptors of the simulated devices and the standard mouse layout.
#include "sim/mouse/sim_mouse.h"

namespace simmouse {

namespace {

void putItem(std::vector<uint8_t>& out, uint8_t prefix, uint32_t value) {
    if (value <= 0xFF) {
        out.push_back(static_cast<uint8_t>(prefix | 1));
        out.push_back(static_cast<uint8_t>(value));
    } else if (value <= 0xFFFF) {
        out.push_back(static_cast<uint8_t>(prefix | 2));
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>(value >> 8));
    } else {
        out.push_back(static_cast<uint8_t>(prefix | 3));
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
        }
    }
}

// Report ID (if any), then byte-wide fields: Logical 0..255, Report Size 8, Report Count n,
// Usage 1, then the main item (Input 0x81 or Feature 0xB1, data/variable/absolute).
void putReport(std::vector<uint8_t>& out, const ReportSetup& report, uint8_t mainPrefix) {
    if (report.id != 0) {
        putItem(out, 0x84, report.id);
    }
    out.insert(out.end(), {0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08});
    putItem(out, 0x94, report.bytes);
    putItem(out, 0x08, 1);
    putItem(out, mainPrefix, 0x02);
}

void putCollection(std::vector<uint8_t>& out, const CollectionSetup& c) {
    putItem(out, 0x04, c.usagePage);
    putItem(out, 0x08, c.usage);
    out.push_back(0xA1);
    out.push_back(c.type);
    for (const ReportSetup& r : c.inputs) {
        putReport(out, r, 0x80);
    }
    for (const ReportSetup& r : c.features) {
        putReport(out, r, 0xB0);
    }
    for (const CollectionSetup& child : c.children) {
        putCollection(out, child);
    }
    out.push_back(0xC0);
}

}  // namespace

std::vector<uint8_t> buildReportDescriptor(const std::vector<CollectionSetup>& collections) {
    std::vector<uint8_t> out;
    for (const CollectionSetup& c : collections) {
        putCollection(out, c);
    }
    return out;
}

size_t featureReportSize(uint8_t reportId) {
    switch (reportId) {
        case 2:
            return 16;
        case 3:
            return 64;
        case 4:
            return 1024;
        default:
            return 0;
    }
}

DeviceSetup mouseSetup(uint16_t vendorId, uint16_t productId, uint16_t release,
                       const MouseLayout& layout) {
    DeviceSetup setup;
    setup.vendorId = vendorId;
    setup.productId = productId;
    setup.release = release;

    InterfaceSetup pointer;
    pointer.number = 0;
    CollectionSetup mouse{0x01, 0x02, 1, {{0, 4}}, {}, {}};
    mouse.children.push_back(CollectionSetup{0x01, 0x01, 0, {}, {}, {}});
    pointer.collections.push_back(mouse);

    InterfaceSetup keys;
    keys.number = 1;
    keys.collections.push_back(CollectionSetup{0x01, 0x06, 1, {{1, 8}}, {}, {}});
    keys.collections.push_back(CollectionSetup{0x0C, 0x01, 1, {{2, 2}}, {}, {}});

    InterfaceSetup vendor;
    vendor.number = 2;
    vendor.collections.push_back(
        CollectionSetup{layout.pcUsagePage, layout.pcUsage, 1, {{layout.pcReportId, 7}}, {}, {}});
    CollectionSetup status{
        layout.statusUsagePage, layout.statusUsage, 1, {{kStatusReportId, 7}}, {}, {}};
    const std::vector<ReportSetup> features = {{2, 15}, {3, 63}, {4, 1023}};
    if (layout.nestedCollection) {
        status.children.push_back(
            CollectionSetup{layout.statusUsagePage, 0x0003, 2, {}, features, {}});
    } else {
        status.features = features;
    }
    vendor.collections.push_back(status);

    setup.interfaces = {pointer, keys, vendor};
    setup.protocolInterface = 2;
    return setup;
}

}  // namespace simmouse
