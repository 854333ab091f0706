#include "sim/keyboard/klavion_sim/sim_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

template <typename T>
std::string HexNumber(T value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

// A whole number in base between min and max.
bool ReadNumber(std::istringstream& in, unsigned long min, unsigned long max, int base,
                unsigned long* value) {
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(word.c_str(), &end, base);
    if (errno != 0 || end == word.c_str() || *end != '\0' || word[0] == '-' || v < min || v > max)
        return false;
    *value = v;
    return true;
}

bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

SimCommands::SimCommands(SimHidBus& bus, std::shared_ptr<sim::SimKeyboard> keyboard)
    : bus_(bus), keyboard_(std::move(keyboard)) {}

std::string SimCommands::Run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    sim::KeyboardFirmware& firmware = keyboard_->Firmware();
    unsigned long n = 0;
    if (command == "plug" && AtEnd(in)) {
        const std::shared_ptr<SimHidDevice> device = keyboard_->Device();
        if (device && device->IsPlugged())
            return "error: the keyboard is plugged";
        // Replug: a new instance with new paths, as a keyboard plugged in again has.
        if (!keyboard_->Replug(bus_))
            return "error: the keyboard could not be plugged";
        return "plugged";
    }
    if (command == "unplug" && AtEnd(in)) {
        const std::shared_ptr<SimHidDevice> device = keyboard_->Device();
        if (!device || !device->IsPlugged())
            return "error: the keyboard is not plugged";
        keyboard_->Unplug();
        return "unplugged";
    }
    if (command == "replug" && AtEnd(in)) {
        if (!keyboard_->Replug(bus_))
            return "error: the keyboard could not be plugged";
        return "replugged";
    }
    if (command == "unplug-at") {
        if (!ReadNumber(in, 1, 1000000, 10, &n) || !AtEnd(in))
            return "error: unplug-at takes a number of exchanges from 1";
        const uint64_t seq = firmware.ExchangeCount() + n - 1;
        firmware.UnplugAt(seq, false);
        return "unplug-at " + std::to_string(seq);
    }
    if (command == "event") {
        if (!ReadNumber(in, 0, 0xFFFF, 16, &n) || !AtEnd(in) ||
            (n != 0x0401 && n != 0x0402 && n != 0x1810 && n != 0x1811))
            return "error: event takes 0401, 0402, 1810 or 1811";
        keyboard_->SendEvent(static_cast<uint16_t>(n));
        keyboard_->SendEventRelease();
        return "event " + HexNumber(n, 4);
    }
    if (command == "exchanges" && AtEnd(in))
        return "exchanges " + std::to_string(firmware.ExchangeCount());
    if (command == "log") {
        if (!ReadNumber(in, 0, UINT64_MAX, 10, &n) || !AtEnd(in))
            return "error: log takes the number of the first exchange";
        std::string answer = "log";
        for (const sim::ExchangeRecord& e : firmware.ExchangesSince(n)) {
            const std::span<const uint8_t> data = e.Data();
            answer += ' ' + HexNumber(e.command, 2) + ':' + HexNumber(e.offset, 4) + ':' +
                      HexNumber(e.length, 2) + ':' +
                      (e.status ? HexNumber(*e.status, 2) : std::string("-")) + ':' +
                      Hex(std::vector<uint8_t>(data.begin(), data.end()));
        }
        return answer;
    }
    if (command == "settings" && AtEnd(in)) {
        const auto settings = firmware.Settings();
        return "settings " + Hex(std::vector<uint8_t>(settings.begin(), settings.end()));
    }
    if (command == "lighting" && AtEnd(in))
        return "lighting " + Hex(firmware.LightingArea());
    if (command == "macros" && AtEnd(in))
        return "macros " + Hex(firmware.MacroArea());
    if (command == "matrix" || command == "colors") {
        if (!ReadNumber(in, 0, sim::kProfileCount - 1, 10, &n) || !AtEnd(in))
            return "error: " + command + " takes a profile from 0 to 2";
        const int profile = static_cast<int>(n);
        return command + ' ' + std::to_string(profile) + ' ' +
               Hex(command == "matrix" ? firmware.KeyMatrix(profile)
                                       : firmware.ColorTable(profile));
    }
    return "error: unknown command \"" + line + "\"";
}

void SimCommands::WatchStandardInput() {
    std::thread([this] { ReadInput(); }).detach();
}

void SimCommands::ReadInput() {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input (or an input that cannot be read): no more commands.
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (line.find_first_not_of(' ') == std::string::npos)
                continue;
            const std::string answer = Run(line);
            std::printf("%s\n", answer.c_str());
            std::fflush(stdout);
        }
    }
}
