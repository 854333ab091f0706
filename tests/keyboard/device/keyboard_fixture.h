#pragma once

// A simulated keyboard on a simulated HID bus, with g_cmdDevice connected to its command
// interface the way the monitor thread connects it: found by MatchKeyboardInterface, then
// ConnectCommandInterface (matrix geometry from the variant, then the ready flag);
// DisconnectCommandInterface at the end.

#include "keyboard/device/command_protocol.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/hid_device.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/device/keyboard_variants.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class SimKeyboardTest : public ::testing::Test {
protected:
    void Plug(sim::KeyboardVariant variant = sim::KeyboardVariant::Pid5004) {
        keyboard_ = std::make_shared<sim::SimKeyboard>(variant);
        device_ = keyboard_->PlugInto(bus_);
        ASSERT_NE(device_, nullptr);
    }

    // Connects g_cmdDevice to the first keyboard command interface of the bus.
    void Connect() {
        ASSERT_TRUE(g_cmdDevice.EnumerateDevices());
        bool found = false;
        while (const std::string* path = g_cmdDevice.NextDevicePath()) {
            if (MatchKeyboardInterface(&g_cmdDevice, *path, KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true,
                                       true)) {
                found = true;
                break;
            }
        }
        g_cmdDevice.FreeDeviceList();
        ASSERT_TRUE(found);
        ASSERT_TRUE(ConnectCommandInterface());
    }

    void PlugAndConnect(sim::KeyboardVariant variant = sim::KeyboardVariant::Pid5004) {
        Plug(variant);
        Connect();
        Firmware().ClearLog();
        bus_.ClearLog();
    }

    void SetUp() override { AppGlobals::nDeviceProfile = -1; }

    void TearDown() override {
        DisconnectCommandInterface();
        // The geometry before any attach, for the next test.
        g_matrixSize = 378;
        g_matrixStride = 378;
        AppGlobals::nDeviceProfile = -1;
    }

    sim::KeyboardFirmware& Firmware() { return keyboard_->Firmware(); }

    // Command reports that reached the keyboard since the last ClearLog.
    std::vector<sim::ExchangeRecord> Exchanges() { return Firmware().Exchanges(); }

    // Output records of the bus on the command collection (written, failed or refused).
    size_t CommandWrites() {
        size_t n = 0;
        for (const SimHidReportRecord& r : bus_.Log()) {
            if (r.direction == SimHidDirection::Output && r.tlc == sim::SimKeyboard::kCommandTlc) {
                ++n;
            }
        }
        return n;
    }

    SimHidBus bus_;
    ScopedHidBackend backend_{&bus_};
    std::shared_ptr<sim::SimKeyboard> keyboard_;
    std::shared_ptr<SimHidDevice> device_;
};

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}
