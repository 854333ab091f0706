// The stand-in's start: plugs the mice MURION_HID_PLUG names (product names of the device table
// in MURION_HID_TABLE, a Config.ini template, separated by ';'), names the simulated nodes so
// that no program takes them for hidraw nodes, and carries out the commands of the FIFO that
// MURION_HID_COMMANDS names, one a line:
//   plug <product name> | unplug <product name> | status | hold | release | held
//   input report <hex bytes>   an input report on interface 2 of the mouse plugged last
//   fail next report           the next set feature report of that mouse fails (-1)
// Each command and its answer go to the log as one "command" line.

#include "sim/mouse/hid_stand_in/call_log.h"
#include "sim/mouse/sim_mouse.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Plugged {
    std::string name;
    std::shared_ptr<simmouse::Device> device;
};

std::vector<Plugged>& plugged() {
    static auto* list = new std::vector<Plugged>;  // the command thread outlives main
    return *list;
}

// The Mouse_List keys of a Config.ini template, row by row: "VID" -> value for each index.
std::map<std::string, std::string> iniValues(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

std::optional<std::uint16_t> number(const std::map<std::string, std::string>& values,
                                    const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(found->second.c_str(), &end, 10);
    if (end == found->second.c_str() || v > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

bool plug(const std::string& name) {
    const char* table = std::getenv("MURION_HID_TABLE");
    if (!table)
        return false;
    const std::map<std::string, std::string> values = iniValues(table);
    for (int row = 0; row < 200; ++row) {
        const std::string n = std::to_string(row);
        const auto product = values.find("PRODUCT_NAME_" + n);
        if (product == values.end() || product->second != name)
            continue;
        const auto vid = number(values, "VID_" + n), pid = number(values, "PID_" + n);
        const auto page0 = number(values, "USAGEPAGE_0_" + n),
                   usage0 = number(values, "USAGE_0_" + n);
        const auto page1 = number(values, "USAGEPAGE_1_" + n),
                   usage1 = number(values, "USAGE_1_" + n);
        const auto low = number(values, "VER_MIN_" + n), high = number(values, "VER_MAX_" + n);
        if (!vid || !pid || !page0 || !usage0 || !page1 || !usage1)
            return false;
        simmouse::MouseLayout layout;
        layout.pcUsagePage = *page0;
        layout.pcUsage = *usage0;
        layout.statusUsagePage = *page1;
        layout.statusUsage = *usage1;
        const std::uint16_t release = high && *high != 0 && low ? *low : 0x0100;
        plugged().push_back({name, simmouse::plugMouse(*vid, *pid, release, layout)});
        return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> hexBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digits += c;
    }
    if (digits.empty() || digits.size() % 2 != 0)
        return std::nullopt;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::shared_ptr<simmouse::Device> lastPlugged() {
    for (auto it = plugged().rbegin(); it != plugged().rend(); ++it) {
        if (it->device->plugged())
            return it->device;
    }
    return nullptr;
}

std::string run(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "plug" && !rest.empty())
        return plug(rest) ? "plugged " + rest : "error: no product \"" + rest + "\"";
    if (command == "unplug" && !rest.empty()) {
        for (auto it = plugged().rbegin(); it != plugged().rend(); ++it) {
            if (it->name == rest && it->device->plugged()) {
                simmouse::unplug(it->device);
                return "unplugged " + rest;
            }
        }
        return "error: no \"" + rest + "\" is plugged";
    }
    if (line == "status") {
        return "open-handles " + std::to_string(simmouse::counters().openHandles) + " violations " +
               std::to_string(simmouse::violations().size());
    }
    if (line == "hold" || line == "release") {
        simmouse::holdFeatureReports(line == "hold");
        return line == "hold" ? "holding" : "released";
    }
    if (line == "held")
        return "held " + std::to_string(simmouse::heldFeatureReportCalls());
    const std::shared_ptr<simmouse::Device> mouse = lastPlugged();
    if (line.rfind("input report ", 0) == 0) {
        const auto bytes = hexBytes(line.substr(13));
        if (!bytes)
            return "error: not hex bytes";
        if (!mouse)
            return "error: no mouse is plugged";
        mouse->sendInput(*bytes, 2);
        return "sent";
    }
    if (line == "fail next report") {
        if (!mouse)
            return "error: no mouse is plugged";
        size_t sent = 0;
        for (const simmouse::LoggedReport& r : mouse->log())
            sent += r.kind == simmouse::ReportKind::SetFeature ? 1 : 0;
        mouse->failReport(sent);
        return "failing report " + std::to_string(sent);
    }
    return "error: unknown command \"" + line + "\"";
}

void readCommands(std::string fifo) {
    // Read and write: the FIFO stays open when a writer goes, so no end of input comes.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        standin::logLine("error: cannot open the command FIFO " + fifo);
        return;
    }
    std::string pending;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                standin::logLine("command " + line + " -> " + run(line));
        }
    }
}

__attribute__((constructor)) void startStandIn() {
    simmouse::setNodePathPrefix("/zarvex-sim/hid-node-");
    if (const char* names = std::getenv("MURION_HID_PLUG")) {
        std::string list = names;
        for (size_t from = 0; from <= list.size();) {
            const size_t end = std::min(list.find(';', from), list.size());
            const std::string name = list.substr(from, end - from);
            if (!name.empty())
                standin::logLine("command plug " + name + " -> " +
                                 (plug(name) ? "plugged " + name : "error: no product"));
            from = end + 1;
        }
    }
    if (const char* fifo = std::getenv("MURION_HID_COMMANDS"); fifo && *fifo)
        std::thread(readCommands, std::string(fifo)).detach();
}

}  // namespace
