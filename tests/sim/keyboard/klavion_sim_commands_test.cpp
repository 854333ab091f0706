// klavion-sim's standard-input commands against the simulated keyboard: their answers, what
// they do to the keyboard, and the errors of lines they do not take.
#include "sim/keyboard/klavion_sim/sim_commands.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Report(uint8_t command, uint8_t length, uint16_t offset,
                            std::vector<uint8_t> data = {}) {
    std::vector<uint8_t> r(64, 0);
    r[0] = sim::kCommandReportId;
    r[3] = command;
    r[4] = length;
    r[5] = offset & 0xFF;
    r[6] = offset >> 8;
    std::copy(data.begin(), data.end(), r.begin() + 8);
    const uint16_t sum = sim::ReportChecksum(r);
    r[1] = sum & 0xFF;
    r[2] = sum >> 8;
    return r;
}

class SimCommandsTest : public ::testing::Test {
protected:
    SimHidBus bus;
    std::shared_ptr<sim::SimKeyboard> keyboard =
        std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    SimCommands commands{bus, keyboard};

    bool Plugged() const { return keyboard->Device() && keyboard->Device()->IsPlugged(); }
    void Write(const std::vector<uint8_t>& report) {
        keyboard->OnOutputReport(*keyboard->Device(), sim::SimKeyboard::kCommandTlc, report);
    }
};

TEST_F(SimCommandsTest, PlugUnplugAndReplugAnswerAndChangeTheBus) {
    EXPECT_EQ(commands.Run("unplug"), "error: the keyboard is not plugged");
    EXPECT_EQ(commands.Run("plug"), "plugged");
    ASSERT_TRUE(Plugged());
    const uint32_t first = keyboard->Device()->Instance();
    EXPECT_EQ(commands.Run("plug"), "error: the keyboard is plugged");
    EXPECT_EQ(commands.Run("unplug"), "unplugged");
    EXPECT_FALSE(Plugged());
    EXPECT_EQ(commands.Run("plug"), "plugged");
    EXPECT_NE(keyboard->Device()->Instance(), first) << "a new instance, as a real replug";
    EXPECT_EQ(commands.Run("replug"), "replugged");
    EXPECT_TRUE(Plugged());
    EXPECT_EQ(bus.PluggedDevices().size(), 1u);
}

TEST_F(SimCommandsTest, AnEventSendsItsReportAndTheRelease) {
    ASSERT_EQ(commands.Run("plug"), "plugged");
    const uint64_t mark = bus.LastSeq();
    EXPECT_EQ(commands.Run("event 1811"), "event 1811");
    std::vector<std::vector<uint8_t>> sent;
    for (const SimHidReportRecord& r : bus.LogSince(mark))
        if (r.direction == SimHidDirection::Input)
            sent.push_back(std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + 3));
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{3, 0x11, 0x18}, {3, 0, 0}}));
    for (const char* line : {"event 0400", "event 1812", "event", "event 0402 1", "event x"})
        EXPECT_EQ(commands.Run(line), "error: event takes 0401, 0402, 1810 or 1811") << line;
}

TEST_F(SimCommandsTest, UnplugAtTheNthNextExchangeAndTheLog) {
    ASSERT_EQ(commands.Run("plug"), "plugged");
    Write(Report(sim::FW_BEGIN, 0, 0));
    EXPECT_EQ(commands.Run("exchanges"), "exchanges 1");
    EXPECT_EQ(commands.Run("unplug-at 2"), "unplug-at 2");
    Write(Report(sim::FW_WRITE_DATA, 2, 0x0015, {0x01, 0xAB}));
    EXPECT_TRUE(Plugged()) << "the first exchange after the command";
    Write(Report(sim::FW_END, 0, 0));
    EXPECT_FALSE(Plugged()) << "the second";
    // The keyboard vanished on the second before decoding it: no command, no answer.
    EXPECT_EQ(commands.Run("log 1"), "log 06:0015:02:00:01AB 00:0000:00:-:");
    EXPECT_EQ(commands.Run("log 3"), "log");
    for (const char* line : {"unplug-at 0", "unplug-at", "unplug-at -1", "log", "log x"})
        EXPECT_EQ(commands.Run(line).rfind("error: ", 0), 0u) << line;
}

TEST_F(SimCommandsTest, MemoryReadsGiveTheKeyboardsBytes) {
    keyboard->Firmware().SetCurrentProfile(2);
    const std::string settings = commands.Run("settings");
    ASSERT_EQ(settings.size(), std::string("settings ").size() + 2 * sim::kSettingsSize);
    EXPECT_EQ(settings.substr(9 + 2 * 8, 6), "080102") << "version 1.08, profile 2";
    EXPECT_EQ(commands.Run("lighting").substr(0, 25),
              "lighting 0105030"
              "0FFFFFFFF");
    const std::string matrix = commands.Run("matrix 1");
    EXPECT_EQ(matrix.size(), std::string("matrix 1 ").size() + 2 * 378);
    EXPECT_EQ(commands.Run("colors 2").size(), std::string("colors 2 ").size() + 2 * 512);
    EXPECT_EQ(commands.Run("macros").substr(0, 11), "macros FFFF");
    for (const char* line : {"matrix 3", "colors", "matrix -1", "settings 1", "read", ""})
        EXPECT_EQ(commands.Run(line).rfind("error: ", 0), 0u) << line;
}

}  // namespace
