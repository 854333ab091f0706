// The simulated keyboard's firmware at the byte level: what it checks, answers and keeps.

#include "sim/keyboard/keyboard_firmware.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

using sim::KeyboardFirmware;
using sim::KeyboardVariant;

std::vector<uint8_t> Report(uint8_t command, uint8_t length, uint16_t offset,
                            std::vector<uint8_t> data = {}, bool fixChecksum = true) {
    std::vector<uint8_t> r(64, 0);
    r[0] = 4;
    r[3] = command;
    r[4] = length;
    r[5] = offset & 0xFF;
    r[6] = offset >> 8;
    std::copy(data.begin(), data.end(), r.begin() + 8);
    if (fixChecksum) {
        uint16_t sum = sim::ReportChecksum(r);
        r[1] = sum & 0xFF;
        r[2] = sum >> 8;
    }
    return r;
}

std::optional<uint8_t> StatusOf(KeyboardFirmware& fw, const std::vector<uint8_t>& report) {
    sim::FirmwareResponse resp = fw.HandleOutputReport(report);
    if (!resp.reply) {
        return std::nullopt;
    }
    return (*resp.reply)[7];
}

TEST(KeyboardFirmwareTest, ChecksReportsAndAnswersWithAStatus) {
    KeyboardFirmware fw(KeyboardVariant::Pid5004);
    std::vector<uint8_t> badSum = Report(3, 44, 0);
    badSum[1] ^= 1;
    std::vector<uint8_t> wrongId = Report(3, 44, 0);
    wrongId[0] = 5;
    struct Case {
        const char* what;
        std::vector<uint8_t> report;
        std::optional<uint8_t> status;
    };
    const Case cases[] = {
        {"begin", Report(1, 0, 0), 0x00},
        {"settings read", Report(3, 44, 0), 0x00},
        {"wrong checksum", badSum, 0xFE},
        {"wrong report id: no answer", wrongId, std::nullopt},
        {"short report: no answer", std::vector<uint8_t>(20, 4), std::nullopt},
        {"unknown command", Report(11, 0, 0), 0xFF},
        {"length above 56", Report(5, 57, 0), 0xFF},
        {"lighting read inside", Report(5, 56, 84), 0x00},
        {"lighting read past the area", Report(5, 56, 140), 0xFF},
        {"matrix read past three profiles", Report(7, 56, 3 * 378 - 40), 0xFF},
        {"last matrix chunk", Report(7, 42, 2 * 378 + 336), 0x00},
        {"factory matrix past its size", Report(15, 56, 336), 0xFF},
        {"colour write at the end of profile 2", Report(17, 2, 1534, {1, 2}), 0x00},
        {"colour write past the table", Report(17, 3, 1534, {1, 2, 3}), 0xFF},
        {"settings write naming profile 3", Report(4, 44, 0, std::vector<uint8_t>(11, 3)), 0xFF},
        {"settings write of the wrong length", Report(4, 40, 0), 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StatusOf(fw, c.report), c.status);
    }
    auto log = fw.Exchanges();
    ASSERT_EQ(log.size(), std::size(cases));
    EXPECT_FALSE(log[2].checksumOk);
    EXPECT_FALSE(log[3].status.has_value());
}

TEST(KeyboardFirmwareTest, RepliesCarryTheData) {
    KeyboardFirmware fw(KeyboardVariant::Pid5000);
    sim::FirmwareResponse resp = fw.HandleOutputReport(Report(3, 44, 0));
    ASSERT_TRUE(resp.reply);
    auto settings = fw.Settings();
    EXPECT_EQ(0, std::memcmp(resp.reply->data() + 8, settings.data(), 44));
    EXPECT_EQ((*resp.reply)[0], 4);
    EXPECT_EQ(fw.FirmwareVersion(), 0x0108);

    // A lighting read always carries 56 bytes.
    resp = fw.HandleOutputReport(Report(5, 4, 0));
    auto area = fw.LightingArea();
    EXPECT_EQ(0, std::memcmp(resp.reply->data() + 8, area.data(), 56));
    // Other reads carry exactly their length.
    resp = fw.HandleOutputReport(Report(15, 10, 0));
    auto factory = fw.FactoryMatrix();
    EXPECT_EQ(0, std::memcmp(resp.reply->data() + 8, factory.data(), 10));
    EXPECT_EQ((*resp.reply)[18], 0);
}

TEST(KeyboardFirmwareTest, SettingsWriteKeepsWhatBelongsToTheFirmware) {
    KeyboardFirmware fw(KeyboardVariant::Pid5004);
    auto before = fw.Settings();
    std::vector<uint8_t> block(44, 0x77);
    block[10] = 2;
    ASSERT_EQ(StatusOf(fw, Report(4, 44, 0, block)), 0x00);
    auto after = fw.Settings();
    EXPECT_EQ(after[0], 0x77);
    EXPECT_EQ(after[7], 0x77);
    EXPECT_EQ(after[8], before[8]);
    EXPECT_EQ(after[11], before[11]);
    EXPECT_EQ(after[12], before[12]);
    EXPECT_EQ(fw.CurrentProfile(), 2);
}

TEST(KeyboardFirmwareTest, BatchModes) {
    KeyboardFirmware fw(KeyboardVariant::Pid5004);
    // Strict: a data write outside a batch is refused; the settings write is not a batch write.
    fw.SetStrictBatches(true);
    EXPECT_EQ(StatusOf(fw, Report(6, 1, 0, {9})), 0xFF);
    EXPECT_EQ(fw.LightingRecord(0)[0], 1);
    auto settings = fw.Settings();
    EXPECT_EQ(
        StatusOf(fw, Report(4, 44, 0, std::vector<uint8_t>(settings.begin(), settings.end()))),
        0x00);
    EXPECT_EQ(StatusOf(fw, Report(1, 0, 0)), 0x00);
    EXPECT_TRUE(fw.InBatch());
    EXPECT_EQ(StatusOf(fw, Report(6, 1, 0, {9})), 0x00);
    EXPECT_EQ(StatusOf(fw, Report(2, 0, 0)), 0x00);
    EXPECT_EQ(fw.LightingRecord(0)[0], 9);

    // Commit at end: nothing changes until the end arrives.
    fw.SetStrictBatches(false);
    fw.SetCommitAtEnd(true);
    StatusOf(fw, Report(1, 0, 0));
    StatusOf(fw, Report(17, 3, 0, {1, 2, 3}));
    EXPECT_EQ(fw.ColorTable(0)[0], 0);
    StatusOf(fw, Report(2, 0, 0));
    EXPECT_EQ(fw.ColorTable(0)[2], 3);
}

TEST(KeyboardFirmwareTest, FaultKnobs) {
    KeyboardFirmware fw(KeyboardVariant::Pid5004);
    fw.DropReplies(1);
    sim::FirmwareResponse r = fw.HandleOutputReport(Report(6, 1, 42, {5}));
    EXPECT_FALSE(r.reply);
    EXPECT_EQ(fw.LightingRecord(1)[0], 5);  // a lost reply, not a lost command
    EXPECT_TRUE(fw.HandleOutputReport(Report(1, 0, 0)).reply);

    fw.AnswerStatusFor(6, 0xFE, 1);
    EXPECT_EQ(StatusOf(fw, Report(6, 1, 42, {6})), 0xFE);
    EXPECT_EQ(fw.LightingRecord(1)[0], 5);  // a refused command does nothing
    EXPECT_EQ(StatusOf(fw, Report(6, 1, 42, {6})), 0x00);

    uint64_t next = fw.ExchangeCount();
    fw.AnswerStatusAt(next + 1, 0xFF);
    EXPECT_EQ(StatusOf(fw, Report(1, 0, 0)), 0x00);
    EXPECT_EQ(StatusOf(fw, Report(1, 0, 0)), 0xFF);

    fw.DelayNextReply(std::chrono::milliseconds(400));
    EXPECT_EQ(fw.HandleOutputReport(Report(1, 0, 0)).delay.count(), 400);
    EXPECT_EQ(fw.HandleOutputReport(Report(1, 0, 0)).delay.count(), 0);

    fw.CorruptNextReply([](sim::Report& reply) { reply[8] ^= 0xFF; });
    r = fw.HandleOutputReport(Report(3, 44, 0));
    EXPECT_EQ((*r.reply)[8], fw.Settings()[0] ^ 0xFF);

    next = fw.ExchangeCount();
    fw.UnplugAt(next, false);
    fw.UnplugAt(next + 1, true);
    r = fw.HandleOutputReport(Report(1, 0, 0));
    EXPECT_TRUE(r.unplugBeforeReply);
    EXPECT_FALSE(r.reply);
    r = fw.HandleOutputReport(Report(1, 0, 0));
    EXPECT_TRUE(r.unplugAfterReply);
    EXPECT_TRUE(r.reply);
}

TEST(KeyboardFirmwareTest, FactoryMatrixLooksLikeARealKeyboard) {
    for (auto variant : {KeyboardVariant::Pid5004, KeyboardVariant::Pid5000}) {
        SCOPED_TRACE(static_cast<int>(variant));
        auto m = sim::FactoryKeyMatrix(variant);
        ASSERT_EQ(m.size(), sim::VariantInfo(variant).matrixSize);
        std::set<int> usages, modifiers, extras;
        int empty = 0;
        for (size_t i = 0; i < 126; ++i) {
            const uint8_t* e = &m[i * 3];
            if (e[0] == 2 && e[1] == 2) {
                EXPECT_TRUE(usages.insert(e[2]).second) << "duplicate usage " << int(e[2]);
            } else if (e[0] == 2 && e[1] == 1) {
                modifiers.insert(e[2]);
            } else if (e[0] == 6 && e[1] == 0xA2) {
                extras.insert(e[2]);
            } else {
                EXPECT_EQ(e[0] | e[1] | e[2], 0);
                ++empty;
            }
        }
        EXPECT_EQ(usages.size(), 98u);
        EXPECT_EQ(modifiers, (std::set<int>{1, 2, 4, 8, 16, 32, 64, 128}));
        EXPECT_EQ(extras, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(empty, 11);  // Fn and the unused positions
        if (variant == KeyboardVariant::Pid5000) {
            EXPECT_NE(m[378] | m[379] | m[380], 0);
        }
    }
    KeyboardFirmware fw(KeyboardVariant::Pid5000);
    EXPECT_EQ(fw.KeyMatrix(1).size(), 512u);
    auto p1 = fw.KeyMatrix(1);
    auto factory = fw.FactoryMatrix();
    EXPECT_TRUE(std::equal(factory.begin(), factory.end(), p1.begin()));
    fw.SetMacroUnits(2);
    EXPECT_EQ(fw.MacroAreaSize(), 256u);
    EXPECT_EQ(fw.Settings()[11], 2);
}

}  // namespace
