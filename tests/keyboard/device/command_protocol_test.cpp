// The command report, DeviceTransact and every device command against the simulated keyboard.

#include "keyboard/device/device_commands.h"
#include "tests/keyboard/device/keyboard_fixture.h"

#include <chrono>
#include <cstring>
#include <numeric>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string Hex(const uint8_t* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

TEST(CommandReportTest, ReportBytes) {
    struct Case {
        const char* what;
        CommandReport report;
        const char* head;  // bytes 0 to 11 in hex
    };
    const uint8_t data[3] = {0x11, 0x22, 0x33};
    const Case cases[] = {
        {"begin", BuildCommandReport(CMD_BEGIN, 0, 0), "040100010000000000000000"},
        {"end", BuildCommandReport(CMD_END, 0, 0), "040200020000000000000000"},
        {"settings read", BuildCommandReport(CMD_READ_SETTINGS, 44, 0), "042f00032c00000000000000"},
        {"lighting read of profile 2", BuildCommandReport(CMD_READ_DATA, 56, 84),
         "049100053854000000000000"},
        {"colour write at 1354", BuildCommandReport(CMD_WRITE_COLORS, 3, 1354, data, 3),
         "04c90011034a050011223300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(c.report.bytes.data(), 12), c.head);
        EXPECT_EQ(c.report.Checksum(), CommandReportChecksum(c.report.bytes.data()));
    }
    // Data beyond 56 bytes is cut; the rest of the report stays zero.
    uint8_t big[80];
    std::iota(big, big + 80, 1);
    CommandReport r = BuildCommandReport(CMD_WRITE_MACROS, 56, 0, big, sizeof big);
    EXPECT_EQ(r.bytes[63], 56);
    uint8_t small[1] = {0xAB};
    r = BuildCommandReport(CMD_WRITE_DATA, 1, 0, small, 1);
    for (size_t i = 9; i < 64; ++i) {
        EXPECT_EQ(r.bytes[i], 0) << i;
    }
}

TEST(CommandReportTest, StatusAndOffsets) {
    EXPECT_EQ(ReplyStatusResult(0x00), 1);
    EXPECT_EQ(ReplyStatusResult(0x01), 1);
    EXPECT_EQ(ReplyStatusResult(0x80), 1);
    EXPECT_EQ(ReplyStatusResult(0xFF), DEVERR_STATUS_FF);
    EXPECT_EQ(ReplyStatusResult(0xFE), DEVERR_STATUS_FE);
    EXPECT_EQ(PerKeyColorOffset(110, 2), 1354);
    EXPECT_EQ(LightingRecordOffset(2), 84);
    EXPECT_EQ(KeyMatrixOffset(1, 512, 336), 848u);
    EXPECT_NE(FindKeyboardVariant(0x320F, 0x5000), nullptr);
    EXPECT_EQ(FindKeyboardVariant(0x0C45, 0x5005), nullptr);
}

class CommandProtocolTest : public SimKeyboardTest {};

TEST_F(CommandProtocolTest, NoKeyboardReadyReturnsZeroWithoutAnExchange) {
    PlugAndConnect();
    g_bDeviceReady = 0;
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    uint8_t matrix[512];
    uint8_t colors[3] = {1, 2, 3};
    EXPECT_EQ(DeviceReadSettings(settings), 0);
    EXPECT_EQ(DeviceBeginConfig(), 0);
    EXPECT_EQ(DeviceReadKeyMatrix(matrix, 0), 0);
    EXPECT_EQ(DeviceWriteColors(colors, 3, 0, 0), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DeviceEndConfig(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10ms);  // the pause was not taken
    EXPECT_EQ(GetDeviceProfileIndex(), -1);
    EXPECT_TRUE(bus_.Log().empty());

    // Not even a handle is needed.
    g_cmdDevice.Close();
    EXPECT_EQ(DeviceReadSettings(settings), 0);
    EXPECT_TRUE(bus_.Log().empty());
}

TEST_F(CommandProtocolTest, SettingsReadAndTheExactBytesSent) {
    PlugAndConnect();
    uint8_t settings[SETTINGS_BLOCK_SIZE] = {};
    ASSERT_EQ(DeviceReadSettings(settings), 1);
    auto expected = Firmware().Settings();
    EXPECT_EQ(0, std::memcmp(settings, expected.data(), SETTINGS_BLOCK_SIZE));
    SettingsBlock block;
    std::memcpy(block.bytes.data(), settings, SETTINGS_BLOCK_SIZE);
    EXPECT_EQ(block.FirmwareVersion(), 0x0108);
    EXPECT_EQ(block.MacroSpaceBytes(), static_cast<int>(Firmware().MacroAreaSize()));

    auto log = Exchanges();
    ASSERT_EQ(log.size(), 1u);
    CommandReport sent = BuildCommandReport(CMD_READ_SETTINGS, 44, 0);
    EXPECT_EQ(log[0].report, std::vector<uint8_t>(sent.bytes.begin(), sent.bytes.end()));
    EXPECT_TRUE(log[0].checksumOk);
}

TEST_F(CommandProtocolTest, StatusTable) {
    PlugAndConnect();
    struct Case {
        uint8_t status;
        int result;
    };
    const Case cases[] = {
        {0x00, 1}, {0x01, 1}, {0x7F, 1}, {0xFF, DEVERR_STATUS_FF}, {0xFE, DEVERR_STATUS_FE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A successful command answered with the status; the firmware still acts.
        Firmware().SetSuccessStatus(c.status);
        uint8_t buffer[56] = {};
        EXPECT_EQ(DeviceReadData(buffer, 56, 0), c.result);
        const uint8_t color[3] = {9, 8, 7};
        EXPECT_EQ(DeviceWriteColors(color, 3, 5, 1), c.result);
    }
    // A refused read copies nothing.
    Firmware().SetSuccessStatus(0);
    Firmware().AnswerStatusFor(CMD_READ_SETTINGS, 0xFE, 1);
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    std::memset(settings, 0xAA, sizeof settings);
    EXPECT_EQ(DeviceReadSettings(settings), DEVERR_STATUS_FE);
    EXPECT_EQ(settings[8], 0xAA);
}

TEST_F(CommandProtocolTest, BadProfileNumberSendsNothing) {
    PlugAndConnect();
    uint8_t matrix[512] = {};
    for (int profile : {3, -1, 100}) {
        EXPECT_EQ(DeviceReadKeyMatrix(matrix, profile), DEVERR_BAD_PROFILE);
        EXPECT_EQ(DeviceWriteKeyMatrix(matrix, profile), DEVERR_BAD_PROFILE);
    }
    EXPECT_TRUE(bus_.Log().empty());
}

struct ChunkCase {
    sim::KeyboardVariant variant;
    int profile;
    std::vector<std::pair<int, int>> chunks;  // offset, length
};

class KeyMatrixChunkTest : public SimKeyboardTest,
                           public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(KeyMatrixChunkTest, ChunksAndContents) {
    const ChunkCase& c = GetParam();
    PlugAndConnect(c.variant);
    const size_t size = Firmware().Info().matrixSize;

    // Read the keyboard's matrix of the profile after giving it distinct contents.
    std::vector<uint8_t> stored(Firmware().Info().matrixStride);
    for (size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<uint8_t>(i * 7 + c.profile);
    }
    Firmware().SetKeyMatrix(c.profile, stored);
    uint8_t buffer[512] = {};
    ASSERT_EQ(DeviceReadKeyMatrix(buffer, c.profile), 1);
    EXPECT_EQ(0, std::memcmp(buffer, stored.data(), size));
    EXPECT_EQ(buffer[size], 0);  // nothing beyond the matrix size

    // Write a matrix: same chunks, with the data in place.
    std::vector<uint8_t> upload(size);
    for (size_t i = 0; i < size; ++i) {
        upload[i] = static_cast<uint8_t>(255 - i);
    }
    ASSERT_EQ(DeviceWriteKeyMatrix(upload.data(), c.profile), 1);
    std::vector<uint8_t> now = Firmware().KeyMatrix(c.profile);
    EXPECT_TRUE(std::equal(upload.begin(), upload.end(), now.begin()));

    auto log = Exchanges();
    ASSERT_EQ(log.size(), 2 * c.chunks.size());
    for (size_t i = 0; i < log.size(); ++i) {
        const auto& e = log[i];
        size_t k = i % c.chunks.size();
        SCOPED_TRACE(i);
        EXPECT_EQ(e.command, i < c.chunks.size() ? CMD_READ_MATRIX : CMD_WRITE_MATRIX);
        EXPECT_EQ(e.offset, c.chunks[k].first);
        EXPECT_EQ(e.length, c.chunks[k].second);
        EXPECT_TRUE(e.checksumOk);
    }
}

std::vector<std::pair<int, int>> Chunks(int base, int total) {
    std::vector<std::pair<int, int>> out;
    for (int pos = 0; pos < total; pos += 56) {
        out.push_back({base + pos, std::min(56, total - pos)});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, KeyMatrixChunkTest,
    ::testing::Values(
        ChunkCase{sim::KeyboardVariant::Pid5004,
                  0,
                  {{0, 56}, {56, 56}, {112, 56}, {168, 56}, {224, 56}, {280, 56}, {336, 42}}},
        ChunkCase{sim::KeyboardVariant::Pid5004, 2, Chunks(756, 378)},
        ChunkCase{sim::KeyboardVariant::Pid5000,
                  1,
                  {{512, 56}, {568, 56}, {624, 56}, {680, 56}, {736, 56}, {792, 56}, {848, 48}}},
        ChunkCase{sim::KeyboardVariant::Pid5000, 2, Chunks(1024, 384)}));

TEST_F(CommandProtocolTest, FactoryMatrixAndMacroAreaChunks) {
    PlugAndConnect(sim::KeyboardVariant::Pid5000);
    uint8_t matrix[512];
    std::memset(matrix, 0xEE, sizeof matrix);
    ASSERT_EQ(DeviceReadDefaultMatrix(matrix), 1);
    std::vector<uint8_t> factory = Firmware().FactoryMatrix();
    ASSERT_EQ(factory.size(), 384u);
    EXPECT_EQ(0, std::memcmp(matrix, factory.data(), 384));
    EXPECT_EQ(matrix[384], 0xEE);

    struct Case {
        int size;
        std::vector<std::pair<int, int>> chunks;
    };
    const Case cases[] = {
        {16, {{0, 16}}},
        {56, {{0, 56}}},
        {120, {{0, 56}, {56, 56}, {112, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Firmware().ClearLog();
        std::vector<uint8_t> image(c.size);
        std::iota(image.begin(), image.end(), uint8_t(0x40));
        ASSERT_EQ(DeviceWriteMacros(image.data(), c.size), 1);
        std::vector<uint8_t> back(c.size);
        ASSERT_EQ(DeviceReadMacros(back.data(), c.size), 1);
        EXPECT_EQ(back, image);
        auto log = Exchanges();
        ASSERT_EQ(log.size(), 2 * c.chunks.size());
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            EXPECT_EQ(log[i].command, CMD_WRITE_MACROS);
            EXPECT_EQ(log[i].offset, c.chunks[i].first);
            EXPECT_EQ(log[i].length, c.chunks[i].second);
            EXPECT_EQ(log[c.chunks.size() + i].command, CMD_READ_MACROS);
            EXPECT_EQ(log[c.chunks.size() + i].length, c.chunks[i].second);
        }
    }
    Firmware().ClearLog();
    EXPECT_EQ(DeviceReadMacros(matrix, 0), 1);
    EXPECT_TRUE(Exchanges().empty());
}

TEST_F(CommandProtocolTest, FailingChunkEndsTheTransferAndKeepsWhatWasRead) {
    PlugAndConnect();
    std::vector<uint8_t> stored(378);
    std::iota(stored.begin(), stored.end(), uint8_t(1));
    Firmware().SetKeyMatrix(0, stored);
    Firmware().AnswerStatusAt(2, 0xFF);  // the third chunk
    uint8_t buffer[512] = {};
    EXPECT_EQ(DeviceReadKeyMatrix(buffer, 0), DEVERR_STATUS_FF);
    EXPECT_EQ(Exchanges().size(), 3u);
    EXPECT_EQ(0, std::memcmp(buffer, stored.data(), 112));
    EXPECT_EQ(buffer[112], 0);
}

TEST_F(CommandProtocolTest, LightingDataAndColours) {
    PlugAndConnect();
    // A lighting read copies 56 bytes whatever its length byte says.
    std::vector<uint8_t> record(42);
    std::iota(record.begin(), record.end(), uint8_t(0x80));
    Firmware().SetLightingRecord(2, record);
    uint8_t buffer[56];
    std::memset(buffer, 0xCC, sizeof buffer);
    ASSERT_EQ(DeviceReadData(buffer, 10, LightingRecordOffset(2)), 1);
    std::vector<uint8_t> area = Firmware().LightingArea();
    EXPECT_EQ(0, std::memcmp(buffer, area.data() + 84, 56));
    EXPECT_EQ(Exchanges().back().length, 10);

    // The factory record: 35 bytes written, bytes 35 to 41 left alone.
    ASSERT_EQ(DeviceBeginConfig(), 1);
    ASSERT_EQ(DeviceWriteData(kFactoryLightingRecord.data(), 35, LightingRecordOffset(2)), 1);
    ASSERT_EQ(DeviceEndConfig(), 1);
    std::vector<uint8_t> now = Firmware().LightingRecord(2);
    EXPECT_EQ(Hex(now.data(), 9), "01050300ffffffff00");
    EXPECT_EQ(now[35], record[35]);
    EXPECT_EQ(now[41], record[41]);

    // LED 110 of profile 2 lands at 1354.
    const uint8_t rgb[3] = {0x12, 0x34, 0x56};
    Firmware().ClearLog();
    ASSERT_EQ(DeviceWriteColors(rgb, 3, 110, 2), 1);
    EXPECT_EQ(Exchanges().at(0).offset, 1354);
    std::vector<uint8_t> table = Firmware().ColorTable(2);
    EXPECT_EQ(Hex(table.data() + 330, 3), "123456");

    // Lengths that the report cannot carry are refused before anything is sent.
    Firmware().ClearLog();
    uint8_t many[60] = {};
    EXPECT_EQ(DeviceWriteData(many, 57, 0), DEVERR_WRITE);
    EXPECT_EQ(DeviceWriteData(many, 0, 0), DEVERR_WRITE);
    EXPECT_EQ(DeviceWriteColors(many, 57, 0, 0), DEVERR_WRITE);
    EXPECT_EQ(DeviceWriteColors(many, 3, -1, 0), DEVERR_WRITE);
    EXPECT_EQ(DeviceWriteMacros(many, -5), DEVERR_WRITE);
    EXPECT_TRUE(Exchanges().empty());
}

TEST_F(CommandProtocolTest, LostRepliesAreRetriedFourTimes) {
    PlugAndConnect();
    uint8_t settings[SETTINGS_BLOCK_SIZE];

    Firmware().DropReplies(4);
    EXPECT_EQ(DeviceReadSettings(settings), 0);
    EXPECT_EQ(CommandWrites(), 4u);

    bus_.ClearLog();
    Firmware().DropReplies(3);
    EXPECT_EQ(DeviceReadSettings(settings), 1);
    EXPECT_EQ(CommandWrites(), 4u);
    auto log = Exchanges();
    ASSERT_EQ(log.size(), 8u);
    for (const auto& e : log) {
        EXPECT_EQ(e.report, log[0].report);  // the same report each time
    }
}

TEST_F(CommandProtocolTest, WriteFailureEndsAtOnce) {
    PlugAndConnect();
    device_->FailNextWrites(1);
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    EXPECT_EQ(DeviceReadSettings(settings), DEVERR_WRITE);
    EXPECT_EQ(CommandWrites(), 1u);
    EXPECT_TRUE(Exchanges().empty());
    EXPECT_EQ(DeviceReadSettings(settings), 1);
}

TEST_F(CommandProtocolTest, UnplugDuringATransfer) {
    PlugAndConnect();
    std::vector<uint8_t> stored(378, 0x5A);
    Firmware().SetKeyMatrix(1, stored);
    // Gone before answering the fourth chunk: its reply never comes, the retry cannot be written.
    Firmware().UnplugAt(3, false);
    uint8_t buffer[512] = {};
    EXPECT_EQ(DeviceReadKeyMatrix(buffer, 1), DEVERR_WRITE);
    EXPECT_EQ(buffer[167], 0x5A);
    EXPECT_EQ(buffer[168], 0);
    EXPECT_EQ(Exchanges().size(), 4u);

    // Gone just after answering: that exchange succeeds, the next one cannot be written.
    keyboard_->Replug(bus_);
    DisconnectCommandInterface();
    Connect();
    Firmware().UnplugAt(Firmware().ExchangeCount(), true);
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    EXPECT_EQ(DeviceReadSettings(settings), 1);
    EXPECT_EQ(DeviceReadSettings(settings), DEVERR_WRITE);
}

TEST_F(CommandProtocolTest, LateReplyDoesNotShiftLaterExchanges) {
    PlugAndConnect();
    // The settings reply comes after the 300 ms time-out; the retry gets its own reply at once.
    Firmware().DelayNextReply(450ms);
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    ASSERT_EQ(DeviceReadSettings(settings), 1);
    EXPECT_EQ(CommandWrites(), 2u);
    std::this_thread::sleep_for(250ms);  // the late reply is now queued
    ASSERT_EQ(device_->PendingInputCount(sim::SimKeyboard::kCommandTlc), 1u);

    std::vector<uint8_t> record(42, 0x3C);
    Firmware().SetLightingRecord(0, record);
    uint8_t buffer[56] = {};
    ASSERT_EQ(DeviceReadData(buffer, 56, 0), 1);
    EXPECT_EQ(buffer[0], 0x3C);
    EXPECT_EQ(buffer[41], 0x3C);
    ASSERT_EQ(DeviceReadSettings(settings), 1);
    EXPECT_EQ(0, std::memcmp(settings, Firmware().Settings().data(), SETTINGS_BLOCK_SIZE));
}

TEST_F(CommandProtocolTest, EndWaitsTenMillisecondsAfterTheWrites) {
    PlugAndConnect();
    Firmware().SetStrictBatches(true);
    uint8_t settings[SETTINGS_BLOCK_SIZE];
    ASSERT_EQ(DeviceReadSettings(settings), 1);
    const uint64_t mark = Firmware().ExchangeCount();
    const uint8_t effect = 7;
    ASSERT_EQ(DeviceBeginConfig(), 1);
    ASSERT_EQ(DeviceWriteData(&effect, 1, LightingRecordOffset(1)), 1);
    ASSERT_EQ(DeviceEndConfig(), 1);
    auto log = Firmware().ExchangesSince(mark);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].command, CMD_BEGIN);
    EXPECT_EQ(log[1].command, CMD_WRITE_DATA);
    EXPECT_TRUE(log[1].inBatch);
    EXPECT_EQ(log[2].command, CMD_END);
    EXPECT_GE(log[2].time - log[1].time, 10ms);
    EXPECT_EQ(Firmware().LightingRecord(1)[0], 7);
    EXPECT_FALSE(Firmware().InBatch());
}

TEST_F(CommandProtocolTest, DeviceProfileIndexAndItsCache) {
    PlugAndConnect();
    Firmware().SetCurrentProfile(2);
    EXPECT_EQ(GetDeviceProfileIndex(), 2);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), 2);
    Firmware().ClearLog();
    EXPECT_EQ(GetDeviceProfileIndex(), 2);  // cached: no exchange
    EXPECT_TRUE(Exchanges().empty());

    // A switch: read, byte 10 changed, written back unchanged otherwise, outside any batch.
    auto before = Firmware().Settings();
    EXPECT_EQ(SetDeviceProfileIndex(1), 1);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), 1);
    EXPECT_EQ(Firmware().CurrentProfile(), 1);
    auto log = Exchanges();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].command, CMD_READ_SETTINGS);
    EXPECT_EQ(log[1].command, CMD_WRITE_SETTINGS);
    EXPECT_FALSE(log[1].inBatch);
    std::vector<uint8_t> written(log[1].Data().begin(), log[1].Data().end());
    std::vector<uint8_t> expected(before.begin(), before.end());
    expected[10] = 1;
    EXPECT_EQ(written, expected);

    // A failed read leaves the cache alone and writes nothing.
    Firmware().ClearLog();
    Firmware().AnswerStatusFor(CMD_READ_SETTINGS, 0xFF, 1);
    EXPECT_EQ(SetDeviceProfileIndex(0), DEVERR_STATUS_FF);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), 1);
    EXPECT_EQ(Exchanges().size(), 1u);

    // A failed write clears it.
    Firmware().AnswerStatusFor(CMD_WRITE_SETTINGS, 0xFE, 1);
    EXPECT_EQ(SetDeviceProfileIndex(0), DEVERR_STATUS_FE);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), -1);
    EXPECT_EQ(Firmware().CurrentProfile(), 1);

    // Negative: nothing at all.
    Firmware().ClearLog();
    EXPECT_EQ(SetDeviceProfileIndex(-1), 0);
    EXPECT_TRUE(Exchanges().empty());
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), -1);

    // Unreadable settings, or a profile byte outside 0 to 2: -1, nothing cached.
    Firmware().AnswerStatusFor(CMD_READ_SETTINGS, 0xFF, 1);
    EXPECT_EQ(GetDeviceProfileIndex(), -1);
    auto settings = Firmware().Settings();
    settings[10] = 5;
    Firmware().SetSettings(settings);
    EXPECT_EQ(GetDeviceProfileIndex(), -1);
    EXPECT_EQ(AppGlobals::nDeviceProfile.load(), -1);
    EXPECT_EQ(GetProfileCount(), 3);
}

}  // namespace
