#include "sim/keyboard/sim_keyboard.h"

#include <sstream>

namespace sim {

std::vector<uint8_t> BootKeyboardDescriptor() {
    return {
        0x05, 0x01,  // Usage Page (Generic Desktop)
        0x09, 0x06,  // Usage (Keyboard)
        0xA1, 0x01,  // Collection (Application)
        0x05, 0x07,  //   Usage Page (Keyboard)
        0x19, 0xE0,  //   Usage Minimum (Left Control)
        0x29, 0xE7,  //   Usage Maximum (Right GUI)
        0x15, 0x00,  //   Logical Minimum (0)
        0x25, 0x01,  //   Logical Maximum (1)
        0x75, 0x01,  //   Report Size (1)
        0x95, 0x08,  //   Report Count (8)
        0x81, 0x02,  //   Input (Data, Variable, Absolute): modifiers
        0x95, 0x01,  //   Report Count (1)
        0x75, 0x08,  //   Report Size (8)
        0x81, 0x01,  //   Input (Constant): reserved byte
        0x95, 0x05,  //   Report Count (5)
        0x75, 0x01,  //   Report Size (1)
        0x05, 0x08,  //   Usage Page (LEDs)
        0x19, 0x01,  //   Usage Minimum (Num Lock)
        0x29, 0x05,  //   Usage Maximum (Kana)
        0x91, 0x02,  //   Output (Data, Variable, Absolute): LEDs
        0x95, 0x01,  //   Report Count (1)
        0x75, 0x03,  //   Report Size (3)
        0x91, 0x01,  //   Output (Constant): padding
        0x95, 0x06,  //   Report Count (6)
        0x75, 0x08,  //   Report Size (8)
        0x15, 0x00,  //   Logical Minimum (0)
        0x25, 0x65,  //   Logical Maximum (101)
        0x05, 0x07,  //   Usage Page (Keyboard)
        0x19, 0x00,  //   Usage Minimum (0)
        0x29, 0x65,  //   Usage Maximum (101)
        0x81, 0x00,  //   Input (Data, Array, Absolute): keys
        0xC0,        // End Collection
    };
}

std::vector<uint8_t> CommandAndConsumerDescriptor() {
    return {
        0x06, 0x1C, 0xFF,  // Usage Page (vendor 0xFF1C)
        0x09, 0x92,        // Usage (0x92)
        0xA1, 0x01,        // Collection (Application)
        0x85, 0x04,        //   Report ID (4)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x3F,        //   Report Count (63)
        0x09, 0x01,        //   Usage (1)
        0x81, 0x02,        //   Input (Data, Variable, Absolute): reply
        0x09, 0x02,        //   Usage (2)
        0x91, 0x02,        //   Output (Data, Variable, Absolute): command
        0xC0,              // End Collection
        0x05, 0x0C,        // Usage Page (Consumer)
        0x09, 0x01,        // Usage (Consumer Control)
        0xA1, 0x01,        // Collection (Application)
        0x85, 0x03,        //   Report ID (3)
        0x19, 0x00,        //   Usage Minimum (0)
        0x2A, 0xFF, 0x1F,  //   Usage Maximum (0x1FFF)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x1F,  //   Logical Maximum (0x1FFF)
        0x75, 0x10,        //   Report Size (16)
        0x95, 0x02,        //   Report Count (2)
        0x81, 0x00,        //   Input (Data, Array, Absolute): event usages
        0xC0,              // End Collection
    };
}

SimKeyboard::SimKeyboard(KeyboardVariant variant) : firmware_(variant) {}

SimHidDeviceSetup SimKeyboard::Setup() const {
    const KeyboardVariantInfo& info = firmware_.Info();
    SimHidDeviceSetup setup;
    setup.vendorId = info.vendorId;
    setup.productId = info.productId;
    setup.version = firmware_.FirmwareVersion();
    setup.name = "keyboard";
    setup.interfaces = {{0, BootKeyboardDescriptor()}, {1, CommandAndConsumerDescriptor()}};
    return setup;
}

std::shared_ptr<SimHidDevice> SimKeyboard::PlugInto(SimHidBus& bus) {
    // The bus keeps the model alive for as long as the device lives; this object must be owned
    // by a shared_ptr.
    std::shared_ptr<SimKeyboard> self = shared_from_this();
    std::shared_ptr<SimHidDevice> device = bus.Plug(Setup(), self);
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = device;
    unplugAtNextWrite_ = false;
    return device;
}

std::shared_ptr<SimHidDevice> SimKeyboard::Replug(SimHidBus& bus) {
    Unplug();
    return PlugInto(bus);
}

void SimKeyboard::Unplug() {
    if (std::shared_ptr<SimHidDevice> device = Device()) {
        device->Unplug();
    }
}

std::shared_ptr<SimHidDevice> SimKeyboard::Device() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_.lock();
}

std::string SimKeyboard::CommandPath() const {
    std::shared_ptr<SimHidDevice> device = Device();
    return device ? device->Path(kCommandTlc) : std::string();
}

std::string SimKeyboard::EventPath() const {
    std::shared_ptr<SimHidDevice> device = Device();
    return device ? device->Path(kConsumerTlc) : std::string();
}

void SimKeyboard::SendEvent(uint16_t usage, int delayMs) {
    SendConsumerReport({kConsumerReportId, static_cast<uint8_t>(usage & 0xFF),
                        static_cast<uint8_t>(usage >> 8), 0, 0},
                       delayMs);
}

void SimKeyboard::SendEventRelease(int delayMs) {
    SendConsumerReport({kConsumerReportId, 0, 0, 0, 0}, delayMs);
}

void SimKeyboard::SendConsumerReport(std::vector<uint8_t> report, int delayMs) {
    if (std::shared_ptr<SimHidDevice> device = Device()) {
        device->SendInputOnInterface(kConsumerTlc.interfaceIndex, std::move(report), delayMs);
    }
}

bool SimKeyboard::OnOutputReport(SimHidDevice& device, SimHidTlc tlc,
                                 const std::vector<uint8_t>& report) {
    if (!(tlc == kCommandTlc)) {
        return true;  // LED reports of the boot interface: taken and ignored
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (unplugAtNextWrite_) {
            unplugAtNextWrite_ = false;
            device.Unplug();
            return false;
        }
    }
    FirmwareResponse response = firmware_.HandleOutputReport(report);
    if (response.unplugBeforeReply) {
        device.Unplug();
        return true;
    }
    if (response.reply) {
        device.SendInput(kCommandTlc,
                         std::vector<uint8_t>(response.reply->begin(), response.reply->end()),
                         static_cast<int>(response.delay.count()));
    }
    if (response.unplugAfterReply) {
        // The keyboard is gone before the next report reaches it.
        std::lock_guard<std::mutex> lock(mutex_);
        unplugAtNextWrite_ = true;
    }
    return true;
}

std::string FindInterleavedExchange(const std::vector<SimHidReportRecord>& log, uint64_t deviceId) {
    bool haveWriter = false;
    std::thread::id writer;
    uint64_t writeSeq = 0;
    for (const SimHidReportRecord& r : log) {
        if (r.deviceId != deviceId || !(r.tlc == SimKeyboard::kCommandTlc)) {
            continue;
        }
        if (r.direction == SimHidDirection::Output) {
            haveWriter = true;
            writer = r.thread;
            writeSeq = r.seq;
        } else if (r.direction == SimHidDirection::InputRead) {
            if (!haveWriter || r.thread != writer) {
                std::ostringstream out;
                out << "reply taken at record " << r.seq << " by another thread than the writer"
                    << " of the command report at record " << writeSeq;
                return out.str();
            }
        }
    }
    return {};
}

}  // namespace sim
