#pragma once

// The simulated keyboard on the simulated HID bus: its USB ids and report descriptors (a boot
// keyboard interface, and an interface holding the command collection 0xFF1C/0x92 with report
// id 4 and the consumer-control collection 0x000C/0x0001 with report id 3), its firmware model
// behind the command collection, and the event reports it sends on the consumer collection.
//
// How to use:
//   SimHidBus bus;
//   ScopedHidBackend installed(&bus);
//   auto keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5000);
//   keyboard->PlugInto(bus);
//   keyboard->Firmware().DropReplies(2);           // fault knobs and memory: KeyboardFirmware
//   keyboard->SendEvent(0x0402);                   // profile-key event, then SendEventRelease()
//   keyboard->Unplug();  keyboard->Replug(bus);

#include "sim/keyboard/keyboard_firmware.h"
#include "sim/keyboard/sim_hid_bus.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Boot keyboard (no report ids), and the command + consumer interface.
std::vector<uint8_t> BootKeyboardDescriptor();
std::vector<uint8_t> CommandAndConsumerDescriptor();

class SimKeyboard : public SimHidDeviceModel, public std::enable_shared_from_this<SimKeyboard> {
public:
    static constexpr SimHidTlc kBootTlc{0, 0};
    static constexpr SimHidTlc kCommandTlc{1, 0};
    static constexpr SimHidTlc kConsumerTlc{1, 1};

    explicit SimKeyboard(KeyboardVariant variant);

    KeyboardFirmware& Firmware() { return firmware_; }
    const KeyboardFirmware& Firmware() const { return firmware_; }
    SimHidDeviceSetup Setup() const;

    // Plugs this keyboard into the bus (a keyboard is on one bus at a time; the object must be
    // owned by a shared_ptr). nullptr on failure.
    std::shared_ptr<SimHidDevice> PlugInto(SimHidBus& bus);
    // Unplugs it and plugs it in again as a new instance (new paths); the memory is kept.
    std::shared_ptr<SimHidDevice> Replug(SimHidBus& bus);
    void Unplug();
    // The current instance; nullptr before PlugInto.
    std::shared_ptr<SimHidDevice> Device() const;
    std::string CommandPath() const;
    std::string EventPath() const;

    // Consumer-control event report carrying one usage (report 03 lo hi 00 00), and the
    // release report (first usage 0).
    void SendEvent(uint16_t usage, int delayMs = 0);
    void SendEventRelease(int delayMs = 0);
    // Any report on the consumer collection's interface (byte 0 the report id).
    void SendConsumerReport(std::vector<uint8_t> report, int delayMs = 0);

    bool OnOutputReport(SimHidDevice& device, SimHidTlc tlc,
                        const std::vector<uint8_t>& report) override;

private:
    KeyboardFirmware firmware_;
    mutable std::mutex mutex_;
    std::weak_ptr<SimHidDevice> device_;
    bool unplugAtNextWrite_ = false;
};

// Looks in a bus log for exchanges of two threads that interleave on a device's command
// collection: every reply taken from it must be taken by the thread that wrote the latest
// command report before it. Meant for runs without delayed replies. Returns a description of
// the first violation, or an empty string.
std::string FindInterleavedExchange(const std::vector<SimHidReportRecord>& log, uint64_t deviceId);

}  // namespace sim
