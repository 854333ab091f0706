// klavion-sim: the keyboard program over the simulated keyboard, for the tests that run the
// program as a process and for trying it without the hardware. Test infrastructure, not part
// of klavion. Its command line is klavion's; the keyboard is set up from the environment:
//   KLAVION_SIM_KEYBOARD      "5004" (default) or "5000": the hardware variant; "none": no
//                             keyboard at all
//   KLAVION_SIM_FIRMWARE      the firmware version in hexadecimal (default 0108)
//   KLAVION_SIM_PLUG_AFTER_MS plug the keyboard in this many milliseconds after the start
//                             instead of at once
//   KLAVION_SIM_PLUG_LATE     "1": plug the keyboard in once an attach no longer opens the
//                             window (the program's first search passed without a keyboard,
//                             or it started with "/Start"), however long the start took
//   KLAVION_SIM_EVENT_PREFIX  the prefix of the program's named events (letters, digits, '_'
//                             and '-'; default the program's own), so that a test's events are
//                             apart from those of a klavion the user runs
// Commands on the standard input plug, unplug and replug the keyboard, send its event reports
// and read its memory and exchange log (sim_commands.h); with KLAVION_SIM_KEYBOARD "none" the
// keyboard of variant 5004 waits unplugged for a "plug".

#include "keyboard/app/kelvrin_app.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/klavion_sim/sim_commands.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

struct SimSetup {
    sim::KeyboardVariant variant = sim::KeyboardVariant::Pid5004;
    bool plugged = true;  // false: "none", plugged by a command only
    uint16_t firmware = 0x0108;
    int plugAfterMs = -1;  // < 0: at start
    bool plugLate = false;
    std::optional<std::u16string> eventPrefix;
};

bool ParseNumber(const char* text, int base, long max, long* value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, base);
    if (errno != 0 || end == text || *end != '\0' || v < 0 || v > max)
        return false;
    *value = v;
    return true;
}

// Up to 64 letters, digits, '_' and '-': a name part of its own, never a path.
bool IsEventPrefix(const char* text) {
    const size_t length = std::strlen(text);
    if (length == 0 || length > 64)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    }
    return true;
}

std::optional<SimSetup> SetupFromEnvironment() {
    SimSetup setup;
    if (const char* keyboard = std::getenv("KLAVION_SIM_KEYBOARD")) {
        if (std::strcmp(keyboard, "5004") == 0)
            setup.variant = sim::KeyboardVariant::Pid5004;
        else if (std::strcmp(keyboard, "5000") == 0)
            setup.variant = sim::KeyboardVariant::Pid5000;
        else if (std::strcmp(keyboard, "none") == 0)
            setup.plugged = false;
        else
            return std::nullopt;
    }
    long value = 0;
    if (const char* firmware = std::getenv("KLAVION_SIM_FIRMWARE")) {
        if (!ParseNumber(firmware, 16, 0xFFFF, &value))
            return std::nullopt;
        setup.firmware = static_cast<uint16_t>(value);
    }
    if (const char* later = std::getenv("KLAVION_SIM_PLUG_AFTER_MS")) {
        if (!ParseNumber(later, 10, 24L * 3600 * 1000, &value))
            return std::nullopt;
        setup.plugAfterMs = static_cast<int>(value);
    }
    if (const char* late = std::getenv("KLAVION_SIM_PLUG_LATE")) {
        if (std::strcmp(late, "1") != 0 || setup.plugAfterMs >= 0)
            return std::nullopt;
        setup.plugLate = true;
    }
    if (const char* prefix = std::getenv("KLAVION_SIM_EVENT_PREFIX")) {
        if (!IsEventPrefix(prefix))
            return std::nullopt;
        setup.eventPrefix = std::u16string(prefix, prefix + std::strlen(prefix));
    }
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<SimSetup> setup = SetupFromEnvironment();
    if (!setup) {
        std::fprintf(stderr,
                     "klavion-sim: KLAVION_SIM_KEYBOARD is 5004, 5000 or none, "
                     "KLAVION_SIM_FIRMWARE a hexadecimal version, KLAVION_SIM_PLUG_AFTER_MS "
                     "a number of milliseconds or KLAVION_SIM_PLUG_LATE 1, "
                     "KLAVION_SIM_EVENT_PREFIX up to 64 letters, digits, '_' and '-'\n");
        return 2;
    }
    // Never destroyed: device threads may still use the bus and the keyboard while the process
    // exits.
    static SimHidBus* bus = new SimHidBus();
    HidSetBackend(bus);
    if (setup->eventPrefix)
        g_namedEventPrefix = *setup->eventPrefix;
    // Never destroyed either, for the same reason; the command thread uses both until the end.
    static auto* keyboard =
        new std::shared_ptr<sim::SimKeyboard>(std::make_shared<sim::SimKeyboard>(setup->variant));
    (*keyboard)->Firmware().SetFirmwareVersion(setup->firmware);
    if (!setup->plugged) {
        // Plugged by a command only.
    } else if (setup->plugLate) {
        std::thread([] {
            while (!AppGlobals::bNoAutoOpen.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            (*keyboard)->PlugInto(*bus);
        }).detach();
    } else if (setup->plugAfterMs < 0) {
        (*keyboard)->PlugInto(*bus);
    } else {
        std::thread([delay = setup->plugAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            (*keyboard)->PlugInto(*bus);
        }).detach();
    }
    static auto* commands = new SimCommands(*bus, *keyboard);
    commands->WatchStandardInput();
    return KlavionMain(argc, argv);
}
