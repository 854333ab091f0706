#pragma once

// The device threads running against a simulated keyboard, talking to a recording main-window
// port and pausing through a recording sleeper (a tenth of the real time). The threads are
// stopped and joined before anything they use goes.

#include "keyboard/device/device_events.h"
#include "keyboard/device/device_monitor.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/program_paths.h"
#include "tests/keyboard/device/keyboard_fixture.h"
#include "tests/keyboard/platform/system/recording_sleeper.h"
#include "tests/support/keyboard/recording_main_port.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

inline constexpr char16_t kMatrixPromptText[] = u"Factory keys unreadable";

class DeviceThreadsFixture : public SimKeyboardTest {
protected:
    using Op = RecordingMainPort::Op;
    using Entry = RecordingMainPort::Entry;

    void SetUp() override {
        SimKeyboardTest::SetUp();
        AppGlobals::bNoAutoOpen = 0;
        AppGlobals::bKeyboardAttached = 0;
        AppGlobals::nMacroSpace = 0;
        AppGlobals::pRegKey = nullptr;
        g_defaultMatrix.Set(DefaultKeyMatrix::Bytes{});
        // A language file of our own, so the prompt's text can be told from "#Error".
        const std::string folder = std::string(std::getenv("HOME")) + "/klavion/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "Lang0416.ini")
            << "[TEXT]\nMAIN_DEFAULT_MATRIX_PROMPT=" << Utf16ToUtf8(kMatrixPromptText) << "\n";
        InitProgramPaths(Utf8ToUtf16(folder + "klavion"));
    }

    void TearDown() override {
        StopDeviceThreads();
        AppGlobals::bNoAutoOpen = 0;
        AppGlobals::bKeyboardAttached = 0;
        SimKeyboardTest::TearDown();
    }

    void Start(bool startInTray = false) {
        AppGlobals::bNoAutoOpen = startInTray ? 1 : 0;
        ASSERT_TRUE(StartDeviceThreads(port_, &sleeper_));
    }

    // Waits (up to 10 s) until pred holds.
    static bool WaitUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    size_t CountOf(Op op, UINT msg) const {
        size_t n = 0;
        for (const Entry& e : port_->Entries()) {
            n += e.op == op && e.msg == msg;
        }
        return n;
    }

    bool WaitForEntry(Op op, UINT msg, size_t count = 1) {
        return WaitUntil([&] { return CountOf(op, msg) >= count; });
    }

    // Lets the monitor make n more pauses of that length (n more passes of its loop).
    void LetMonitorRun(unsigned periodMs, size_t n) {
        const size_t target = sleeper_.Count(periodMs) + n;
        ASSERT_TRUE(sleeper_.WaitForPauses(periodMs, target, std::chrono::seconds(10)));
    }

    // Waits until the event thread listens on the keyboard's consumer interface.
    bool WaitUntilListening() {
        return WaitUntil([&] {
            return keyboard_->Device() &&
                   keyboard_->Device()->OpenHandleCount(sim::SimKeyboard::kConsumerTlc) == 1;
        });
    }

    // Commands the keyboard received since the log was last cleared.
    std::vector<uint8_t> Commands() {
        std::vector<uint8_t> out;
        for (const auto& e : Exchanges()) {
            out.push_back(e.command);
        }
        return out;
    }

    std::unique_ptr<RecordingMainPort> ownedPort_ = std::make_unique<RecordingMainPort>();
    RecordingMainPort* port_ = ownedPort_.get();
    RecordingSleeper sleeper_{10};
};

inline std::vector<uint8_t> Repeat(uint8_t command, size_t n) {
    return std::vector<uint8_t>(n, command);
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
