#include "mouse/device/report_descriptor.h"

#include "sim/mouse/sim_mouse.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Ids = std::vector<uint8_t>;
using Status = ReportDescriptorStatus;

// Two vendor collections with report ids: 6 in the first, 8 and the features 2, 3, 4 in the second.
const Bytes kTwoCollections = {
    0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01,                    // page FF01, usage 1, Collection
    0x85, 0x06, 0x75, 0x08, 0x95, 0x07, 0x09, 0x01, 0x81, 0x02,  // id 6: Input 7 bytes
    0xC0, 0x06, 0x02, 0xFF, 0x09, 0x02, 0xA1, 0x01,              // page FF02, usage 2
    0x85, 0x08, 0x95, 0x07, 0x09, 0x01, 0x81, 0x02,              // id 8: Input
    0x85, 0x02, 0x95, 0x0F, 0x09, 0x01, 0xB1, 0x02,              // id 2: Feature 15 bytes
    0x85, 0x03, 0x95, 0x3F, 0x09, 0x01, 0xB1, 0x02,              // id 3: Feature 63 bytes
    0x85, 0x04, 0x96, 0xFF, 0x03, 0x09, 0x01, 0xB1, 0x02,        // id 4: Feature 1023 bytes
    0xC0,
};

// A boot mouse without report ids: application (1, 2) with a physical pointer (1, 1) inside.
const Bytes kBootMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19,
    0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x05, 0x81, 0x03, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15,
    0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0,
};

// Nested logical collections carrying the inputs; 4-byte (extended) usage with its own page;
// Push/Pop around a change of report id; a long item to skip; an output report.
const Bytes kNested = {
    0x0B, 0x01, 0x00, 0x0C, 0xFF, 0xA1, 0x01,  // extended usage FF0C:0001
    0x85, 0x05, 0xA1, 0x02,                    // id 5; logical without usage
    0x06, 0x0C, 0xFF, 0x09, 0x07, 0xA1, 0x02,  //   logical (FF0C, 7)
    0x95, 0x03, 0x75, 0x08, 0x81, 0x02, 0xC0,  //   Input id 5
    0xA4, 0x85, 0x09, 0x91, 0x02, 0xB4,        //   Push, id 9 Output, Pop
    0xFE, 0x02, 0x10, 0xAA, 0xBB,              //   long item
    0x81, 0x02, 0xC0,                          //   Input id 5 again (after Pop)
    0xC0, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,
    0x85, 0x0A, 0x81, 0x00, 0xC0,  // consumer (C, 1), id 10
};

struct ParseCase {
    const char* what;
    Bytes bytes;
    Status status;
    bool usesReportIds;
    struct Tlc {
        uint16_t page, usage;
        Ids inputs, features, outputs;
    };
    std::vector<Tlc> collections;
};

Bytes cut(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<long>(n));
}

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ParseCase kCases[] = {
    {"two collections with ids",
     kTwoCollections,
     Status::Ok,
     true,
     {{0xFF01, 1, {6}, {}, {}}, {0xFF02, 2, {8}, {2, 3, 4}, {}}}},
    {"no report ids", kBootMouse, Status::Ok, false, {{0x01, 0x02, {0}, {}, {}}}},
    {"nested collections, extended usage, push/pop, long item",
     kNested,
     Status::Ok,
     true,
     {{0xFF0C, 1, {5}, {}, {9}}, {0x0C, 1, {10}, {}, {}}}},
    {"empty descriptor", {}, Status::Ok, false, {}},
    {"usage page declared after the usage",
     {0x05, 0x01, 0x09, 0x02, 0x06, 0x00, 0xFF, 0xA1, 0x01, 0xC0},
     Status::Ok,
     false,
     {{0xFF00, 0x02, {}, {}, {}}}},
    {"delimited usage set: the first usage names the collection",
     {0x05, 0x01, 0xA9, 0x01, 0x09, 0x02, 0x09, 0x03, 0xA9, 0x00, 0xA1, 0x01, 0xC0},
     Status::Ok,
     false,
     {{0x01, 0x02, {}, {}, {}}}},
    {"truncated inside an item",
     cut(kTwoCollections, 22),
     Status::Truncated,
     true,
     {{0xFF01, 1, {6}, {}, {}}}},
    {"truncated inside a 2-byte count",
     cut(kTwoCollections, 53),
     Status::Truncated,
     true,
     {{0xFF01, 1, {6}, {}, {}}, {0xFF02, 2, {8}, {2, 3}, {}}}},
    {"collection never closed",
     cut(kTwoCollections, kTwoCollections.size() - 1),
     Status::Truncated,
     true,
     {{0xFF01, 1, {6}, {}, {}}, {0xFF02, 2, {8}, {2, 3, 4}, {}}}},
    {"truncated long item", {0xFE, 0x05, 0x10, 0x01}, Status::Truncated, false, {}},
    {"end collection without collection",
     joined({0xC0}, kBootMouse),
     Status::Unbalanced,
     false,
     {}},
    {"report id 0",
     {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x00, 0xC0},
     Status::BadReportId,
     false,
     {{0x01, 0x02, {}, {}, {}}}},
    {"report id above 255", {0x86, 0x00, 0x01}, Status::BadReportId, false, {}},
    {"pop without push", {0xB4}, Status::StackError, false, {}},
};

TEST(ReportDescriptor, ParsesTheCollectionsAndReportIdsOfEachCase) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const ReportDescriptorInfo info = parseReportDescriptor(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(describeStatus(info.status), describeStatus(c.status));
        EXPECT_EQ(info.usesReportIds, c.usesReportIds);
        ASSERT_EQ(info.collections.size(), c.collections.size());
        for (size_t i = 0; i < c.collections.size(); ++i) {
            const auto& got = info.collections[i];
            const auto& want = c.collections[i];
            EXPECT_EQ(got.usagePage, want.page) << "collection " << i;
            EXPECT_EQ(got.usage, want.usage) << "collection " << i;
            EXPECT_EQ(got.inputReportIds, want.inputs) << "collection " << i;
            EXPECT_EQ(got.featureReportIds, want.features) << "collection " << i;
            EXPECT_EQ(got.outputReportIds, want.outputs) << "collection " << i;
        }
    }
}

TEST(ReportDescriptor, DeepPushIsRefusedAndNestedUsagesAreFound) {
    const Bytes pushes(40, 0xA4);
    EXPECT_EQ(parseReportDescriptor(pushes.data(), pushes.size()).status, Status::StackError);

    const ReportDescriptorInfo mouse = parseReportDescriptor(kBootMouse.data(), kBootMouse.size());
    ASSERT_TRUE(mouse.ok());
    // The pointer collection (1, 1) is nested: it leads to its top-level collection.
    EXPECT_EQ(findCollection(mouse, 0x01, 0x01), &mouse.collections[0]);
    EXPECT_EQ(findCollection(mouse, 0x01, 0x02), &mouse.collections[0]);
    EXPECT_EQ(findCollection(mouse, 0x01, 0x06), nullptr);

    const ReportDescriptorInfo nested = parseReportDescriptor(kNested.data(), kNested.size());
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ(findCollection(nested, 0xFF0C, 0x07), &nested.collections[0]);
    EXPECT_EQ(findCollection(nested, 0x0C, 0x01), &nested.collections[1]);
}

TEST(ReportDescriptor, ReadsTheDescriptorsOfTheSimulatedMouse) {
    simmouse::MouseLayout layout;
    layout.nestedCollection = true;
    const simmouse::DeviceSetup setup = simmouse::mouseSetup(0x1234, 0x5678, 0x0100, layout);
    const auto& vendor = setup.interfaces[2];
    const Bytes bytes = simmouse::buildReportDescriptor(vendor.collections);
    const ReportDescriptorInfo info = parseReportDescriptor(bytes.data(), bytes.size());
    ASSERT_TRUE(info.ok());
    ASSERT_EQ(info.collections.size(), 2u);
    EXPECT_EQ(info.collections[0].inputReportIds, Ids{6});
    EXPECT_EQ(info.collections[1].inputReportIds, Ids{8});
    EXPECT_EQ(info.collections[1].featureReportIds, (Ids{2, 3, 4}));
    EXPECT_EQ(findCollection(info, 0xFF02, 0x0003), &info.collections[1]);
}

}  // namespace
