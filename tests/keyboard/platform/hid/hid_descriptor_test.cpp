#include "keyboard/platform/hid/hid_descriptor.h"

#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <gtest/gtest.h>

using namespace hidtest;

namespace {

HidDescriptorInfo Parse(const Bytes& d) {
    HidDescriptorInfo info;
    std::string error;
    EXPECT_TRUE(HidParseReportDescriptor(d.data(), d.size(), &info, &error)) << error;
    return info;
}

struct CapsCase {
    const char* what;
    Bytes descriptor;
    size_t collection;
    uint16_t usagePage, usage;
    uint16_t inputLength, outputLength;
    uint16_t inputButtonCaps, inputValueCaps;
    std::vector<uint8_t> inputIds;
    uint16_t maxUsagesPage;
    uint32_t maxUsages;
};

TEST(HidDescriptor, CapsOfTheKeyboardCollections) {
    const CapsCase cases[] = {
        {"command, id 4", CommandCollection(true), 0, 0xFF1C, 0x92, 64, 64, 0, 1, {4}, 0, 0},
        {"command, no ids", CommandCollection(false), 0, 0xFF1C, 0x92, 64, 64, 0, 1, {0}, 0, 0},
        {"consumer, id 3", ConsumerCollection(true), 0, 0x0C, 0x01, 5, 0, 1, 0, {3}, 0x0C, 2},
        {"consumer, no ids", ConsumerCollection(false), 0, 0x0C, 0x01, 5, 0, 1, 0, {0}, 0x0C, 2},
        {"boot keyboard", BootKeyboard(false), 0, 0x01, 0x06, 9, 2, 2, 0, {0}, 0x07, 14},
        {"boot keyboard, id 1", BootKeyboard(true), 0, 0x01, 0x06, 9, 2, 2, 0, {1}, 0x07, 14},
        {"node: command", CommandAndConsumer(), 0, 0xFF1C, 0x92, 64, 64, 0, 1, {4}, 0, 0},
        {"node: consumer", CommandAndConsumer(), 1, 0x0C, 0x01, 5, 0, 1, 0, {3}, 0x0C, 2},
        {"node of three: system",
         Cat({CommandAndConsumer(), SystemControlCollection()}),
         2,
         0x01,
         0x80,
         2,
         0,
         1,
         0,
         {2},
         0x01,
         1},
    };
    for (const CapsCase& c : cases) {
        SCOPED_TRACE(c.what);
        HidDescriptorInfo info = Parse(c.descriptor);
        ASSERT_GT(info.collections.size(), c.collection);
        const HidPreparsedData& pd = info.collections[c.collection];
        EXPECT_EQ(pd.caps.usagePage, c.usagePage);
        EXPECT_EQ(pd.caps.usage, c.usage);
        EXPECT_EQ(pd.caps.inputReportByteLength, c.inputLength);
        EXPECT_EQ(pd.caps.outputReportByteLength, c.outputLength);
        EXPECT_EQ(pd.caps.numberInputButtonCaps, c.inputButtonCaps);
        EXPECT_EQ(pd.caps.numberInputValueCaps, c.inputValueCaps);
        EXPECT_EQ(pd.reportIds[0], c.inputIds);
        if (c.maxUsagesPage != 0) {
            EXPECT_EQ(HidMaxUsageListLength(pd, HidReportType::Input, c.maxUsagesPage),
                      c.maxUsages);
        }
    }
}

TEST(HidDescriptor, CapabilityDetails) {
    HidDescriptorInfo node = Parse(CommandAndConsumer());
    ASSERT_EQ(node.collections.size(), 2u);
    EXPECT_TRUE(node.usesReportIds);

    const HidPreparsedData& cmd = node.collections[0];
    ASSERT_EQ(HidGetValueCaps(cmd, HidReportType::Input).size(), 1u);
    const HidValueCaps& v = HidGetValueCaps(cmd, HidReportType::Input)[0];
    EXPECT_EQ(v.usagePage, 0xFF1C);
    EXPECT_EQ(v.usageMin, 1);
    EXPECT_EQ(v.reportId, 4);
    EXPECT_EQ(v.bitSize, 8);
    EXPECT_EQ(v.reportCount, 63);
    EXPECT_EQ(v.logicalMax, 255);  // one-byte 0xFF with a non-negative minimum is unsigned
    EXPECT_EQ(cmd.reportIds[1], std::vector<uint8_t>{4});
    EXPECT_FALSE(HidHasReportId(cmd, HidReportType::Input, 3));

    const HidPreparsedData& cc = node.collections[1];
    ASSERT_EQ(HidGetButtonCaps(cc, HidReportType::Input).size(), 1u);
    const HidButtonCaps& b = HidGetButtonCaps(cc, HidReportType::Input)[0];
    EXPECT_TRUE(b.isArray);
    EXPECT_TRUE(b.isRange);
    EXPECT_EQ(b.usageMin, 0);
    EXPECT_EQ(b.usageMax, 0x1FFF);
    EXPECT_EQ(b.reportId, 3);
    EXPECT_EQ(b.reportCount, 2);

    HidDescriptorInfo kb = Parse(BootKeyboard(false));
    EXPECT_FALSE(kb.usesReportIds);
    const auto& buttons = HidGetButtonCaps(kb.collections[0], HidReportType::Input);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0].isArray);  // modifiers: one bit each
    EXPECT_EQ(buttons[0].usageMin, 0xE0);
    EXPECT_EQ(buttons[0].usageMax, 0xE7);
    EXPECT_TRUE(buttons[1].isArray);
    const auto& leds = HidGetButtonCaps(kb.collections[0], HidReportType::Output);
    ASSERT_EQ(leds.size(), 1u);
    EXPECT_EQ(leds[0].usagePage, 0x08);
}

struct UsageCase {
    const char* what;
    Bytes descriptor;
    size_t collection;
    uint16_t page;
    Bytes report;
    HidStatus status;
    std::vector<uint16_t> usages;  // the whole list of room 4, zeros included
};

TEST(HidDescriptor, UsagesSetInOneReport) {
    const UsageCase cases[] = {
        {"one event usage, rest zero",
         ConsumerCollection(true),
         0,
         0x0C,
         {0x03, 0x02, 0x04, 0x00, 0x00},
         HidStatus::Success,
         {0x0402, 0, 0, 0}},
        {"two usages",
         ConsumerCollection(true),
         0,
         0x0C,
         {0x03, 0x01, 0x04, 0x10, 0x18},
         HidStatus::Success,
         {0x0401, 0x1810, 0, 0}},
        {"empty report",
         ConsumerCollection(true),
         0,
         0x0C,
         {0x03, 0, 0, 0, 0},
         HidStatus::Success,
         {0, 0, 0, 0}},
        {"out-of-range array value gives none",
         ConsumerCollection(true),
         0,
         0x0C,
         {0x03, 0xFF, 0xFF, 0x11, 0x18},
         HidStatus::Success,
         {0x1811, 0, 0, 0}},
        {"no ids: byte 0 is 0",
         ConsumerCollection(false),
         0,
         0x0C,
         {0x00, 0x02, 0x04, 0, 0},
         HidStatus::Success,
         {0x0402, 0, 0, 0}},
        {"other report id",
         CommandAndConsumer(),
         1,
         0x0C,
         {0x04, 0x02, 0x04, 0, 0},
         HidStatus::IncompatibleReportId,
         {0, 0, 0, 0}},
        {"wrong length",
         ConsumerCollection(true),
         0,
         0x0C,
         {0x03, 0x02, 0x04, 0},
         HidStatus::InvalidReportLength,
         {0, 0, 0, 0}},
        {"page without buttons",
         ConsumerCollection(true),
         0,
         0x07,
         {0x03, 0x02, 0x04, 0, 0},
         HidStatus::UsageNotFound,
         {0, 0, 0, 0}},
        {"keyboard: shift and a",
         BootKeyboard(false),
         0,
         0x07,
         {0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
         HidStatus::Success,
         {0xE1, 0x04, 0, 0}},
        {"keyboard: key past logical max",
         BootKeyboard(false),
         0,
         0x07,
         {0x00, 0x00, 0x00, 0x66, 0x05, 0x00, 0x00, 0x00, 0x00},
         HidStatus::Success,
         {0x05, 0, 0, 0}},
        {"system control: logical 1..3",
         SystemControlCollection(),
         0,
         0x01,
         {0x02, 0x02},
         HidStatus::Success,
         {0x82, 0, 0, 0}},
        {"system control: 0 is below the minimum",
         SystemControlCollection(),
         0,
         0x01,
         {0x02, 0x00},
         HidStatus::Success,
         {0, 0, 0, 0}},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.what);
        HidDescriptorInfo info = Parse(c.descriptor);
        ASSERT_GT(info.collections.size(), c.collection);
        std::vector<uint16_t> list(4, 0xEEEE);
        uint32_t n = 4;
        EXPECT_EQ(HidGetUsages(info.collections[c.collection], HidReportType::Input, c.page, 0,
                               list.data(), &n, c.report.data(), c.report.size()),
                  c.status);
        if (c.status == HidStatus::Success) {
            EXPECT_EQ(list, c.usages);
            size_t set = 0;
            while (set < c.usages.size() && c.usages[set] != 0) {
                ++set;
            }
            EXPECT_EQ(n, set);
        } else {
            EXPECT_EQ(n, 0u);
        }
    }
}

TEST(HidDescriptor, ShortUsageListReportsTheCountNeeded) {
    HidDescriptorInfo info = Parse(BootKeyboard(false));
    Bytes report = {0x00, 0x03, 0x00, 0x04, 0x05, 0x06, 0x00, 0x00, 0x00};
    uint16_t list[2] = {};
    uint32_t n = 2;
    EXPECT_EQ(HidGetUsages(info.collections[0], HidReportType::Input, 0x07, 0, list, &n,
                           report.data(), report.size()),
              HidStatus::BufferTooSmall);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(list[0], 0xE0);
    EXPECT_EQ(list[1], 0xE1);
}

TEST(HidDescriptor, RawAndScaledValues) {
    // Page 1 X (signed 8 bit, no physical extents), Y (0..255 -> 0..1000), Wheel (null state
    // -1..1 in 4 bits), report id 7.
    Bytes d = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x07,                          //
               0x09, 0x30, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06,  // X
               0x09, 0x31, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x35, 0x00, 0x46, 0xE8, 0x03,  //
               0x81, 0x02,                                                              // Y
               0x09, 0x38, 0x15, 0xFF, 0x25, 0x01, 0x35, 0x00, 0x45, 0x00, 0x75, 0x04,  //
               0x81, 0x46,                                                              // wheel
               0x75, 0x04, 0x81, 0x01, 0xC0};
    HidDescriptorInfo info = Parse(d);
    const HidPreparsedData& pd = info.collections[0];
    ASSERT_EQ(pd.caps.inputReportByteLength, 4);
    ASSERT_EQ(HidGetValueCaps(pd, HidReportType::Input).size(), 3u);
    EXPECT_TRUE(HidGetValueCaps(pd, HidReportType::Input)[2].hasNull);

    Bytes report = {0x07, 0xFF, 0x80, 0x0F};
    uint32_t raw = 0;
    int32_t scaled = 0;
    EXPECT_EQ(HidGetUsageValue(pd, HidReportType::Input, 1, 0, 0x30, &raw, report.data(), 4),
              HidStatus::Success);
    EXPECT_EQ(raw, 0xFFu);
    EXPECT_EQ(
        HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x30, &scaled, report.data(), 4),
        HidStatus::Success);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(
        HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x31, &scaled, report.data(), 4),
        HidStatus::Success);
    EXPECT_EQ(scaled, 128 * 1000 / 255);
    EXPECT_EQ(
        HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x38, &scaled, report.data(), 4),
        HidStatus::Success);
    EXPECT_EQ(scaled, -1);
    report[3] = 0x08;  // -8: outside -1..1 on a field with a null state
    EXPECT_EQ(
        HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x38, &scaled, report.data(), 4),
        HidStatus::Null);
    EXPECT_EQ(HidGetUsageValue(pd, HidReportType::Input, 1, 0, 0x32, &raw, report.data(), 4),
              HidStatus::UsageNotFound);
    report[0] = 0x08;
    EXPECT_EQ(HidGetUsageValue(pd, HidReportType::Input, 1, 0, 0x30, &raw, report.data(), 4),
              HidStatus::IncompatibleReportId);
}

TEST(HidDescriptor, FieldsOfOneReportIdAcrossCollectionsShareTheLayout) {
    // Two collections whose reports use different ids get independent offsets; a second
    // main item of the same id follows the first one's bits.
    HidDescriptorInfo node = Parse(CommandAndConsumer());
    EXPECT_EQ(node.collections[1].fields[0].bitOffset, 0u);
    HidDescriptorInfo kb = Parse(BootKeyboard(false));
    const auto& f = kb.collections[0].fields;
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[0].bitOffset, 0u);       // modifiers
    EXPECT_EQ(f[1].bitOffset, 8u);       // reserved
    EXPECT_EQ(f.back().bitOffset, 16u);  // key array (outputs keep their own count)
}

TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
    const struct {
        const char* what;
        Bytes d;
    } cases[] = {
        {"truncated item", {0x05, 0x01, 0x09}},
        {"truncated long item", {0xFE, 0x10, 0x00, 0x01}},
        {"report id 0", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"pop without push", {0xB4}},
        {"end collection without collection", {0xC0}},
        {"report too long",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x20, 0x97, 0xFF, 0xFF, 0x00, 0x00, 0x81, 0x02,
          0xC0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HidDescriptorInfo info;
        std::string error;
        EXPECT_FALSE(HidParseReportDescriptor(c.d.data(), c.d.size(), &info, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(info.collections.empty());
    }
    // An empty descriptor is well formed and holds no collection.
    HidDescriptorInfo none;
    EXPECT_TRUE(HidParseReportDescriptor(nullptr, 0, &none));
    EXPECT_TRUE(none.collections.empty());
}

TEST(HidDescriptor, PushPopAndExtendedUsages) {
    // Push keeps the page and sizes; a 4-byte usage carries its own page; nested collections
    // become link collections of the top-level one.
    Bytes d = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x05,  //
               0xA4,                                            // push
               0x05, 0x09, 0x09, 0x01, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02,
               0xB4,                                      // pop: page 0x0C again
               0xA1, 0x02, 0x0B, 0x02, 0x04, 0x0C, 0x00,  // usage 0x000C:0402 (4 bytes)
               0x75, 0x07, 0x95, 0x01, 0x15, 0x00, 0x25, 0x01, 0x81, 0x02, 0xC0, 0xC0};
    HidDescriptorInfo info = Parse(d);
    ASSERT_EQ(info.collections.size(), 1u);
    const HidPreparsedData& pd = info.collections[0];
    EXPECT_EQ(pd.caps.numberLinkCollectionNodes, 2);
    EXPECT_EQ(pd.caps.inputReportByteLength, 2);
    const auto& values = HidGetValueCaps(pd, HidReportType::Input);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].usagePage, 0x0C);
    EXPECT_EQ(values[0].usageMin, 0x0402);
    EXPECT_EQ(values[0].linkCollection, 1);
    Bytes report = {0x05, 0x03};
    uint16_t list[2];
    uint32_t n = 2;
    EXPECT_EQ(HidGetUsages(pd, HidReportType::Input, 0x09, 0, list, &n, report.data(), 2),
              HidStatus::Success);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(list[0], 1);
    uint32_t raw = 0;
    EXPECT_EQ(HidGetUsageValue(pd, HidReportType::Input, 0x0C, 1, 0x0402, &raw, report.data(), 2),
              HidStatus::Success);
    EXPECT_EQ(raw, 1u);
}

TEST(HidDescriptor, LateUsagePageAndDelimitedUsages) {
    // Usages 1..3 declared before their page; then a delimited set (Usage 0x30 or 0x31) and
    // a usage that already carries the current page, which keeps its own.
    Bytes d = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // GD mouse
               0x19, 0x01, 0x29, 0x03, 0x05, 0x09,  // buttons 1..3, page after
               0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  //
               0x75, 0x05, 0x95, 0x01, 0x81, 0x01,                          // padding
               0x05, 0x01,                                                  //
               0xA9, 0x01, 0x09, 0x30, 0x09, 0x31, 0xA9, 0x00,              // delimited: X (or Y)
               0x09, 0x38,                                                  // wheel
               0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0};
    HidDescriptorInfo info = Parse(d);
    ASSERT_EQ(info.collections.size(), 1u);
    const HidPreparsedData& pd = info.collections[0];
    const auto& buttons = HidGetButtonCaps(pd, HidReportType::Input);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].usagePage, 0x09);
    EXPECT_EQ(buttons[0].usageMin, 1);
    EXPECT_EQ(buttons[0].usageMax, 3);
    const auto& values = HidGetValueCaps(pd, HidReportType::Input);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].usageMin, 0x30);
    EXPECT_EQ(values[1].usageMin, 0x38);
    Bytes report = {0x00, 0x05, 0xFE, 0x01};
    int32_t v = 0;
    EXPECT_EQ(HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x30, &v, report.data(),
                                     report.size()),
              HidStatus::Success);
    EXPECT_EQ(v, -2);
    EXPECT_EQ(HidGetScaledUsageValue(pd, HidReportType::Input, 1, 0, 0x38, &v, report.data(),
                                     report.size()),
              HidStatus::Success);
    EXPECT_EQ(v, 1);
    uint16_t list[4];
    uint32_t n = 4;
    EXPECT_EQ(
        HidGetUsages(pd, HidReportType::Input, 0x09, 0, list, &n, report.data(), report.size()),
        HidStatus::Success);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 3);
}

}  // namespace
