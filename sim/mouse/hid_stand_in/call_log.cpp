#include "sim/mouse/hid_stand_in/call_log.h"

#include "sim/mouse/sim_mouse.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace standin {
namespace {

struct Log {
    std::mutex m;
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::map<hid_device*, int> handles;
    int nextHandle = 1;
    size_t violationsSeen = 0;

    Log() {
        if (const char* path = std::getenv("MURION_HID_LOG"); path && *path)
            file = std::fopen(path, "we");
    }
};

Log& theLog() {
    static Log* log = new Log;  // never destroyed: calls may come while the process ends
    return *log;
}

}  // namespace

void logLine(const std::string& text) {
    Log& log = theLog();
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - log.start)
                        .count() /
                    1000.0;
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    std::lock_guard lock(log.m);
    if (!log.file)
        return;
    std::fprintf(log.file, "%.3f %s %s\n", ms, thread.str().c_str(), text.c_str());
    std::fflush(log.file);
}

int handleId(hid_device* device) {
    if (!device)
        return 0;
    Log& log = theLog();
    std::lock_guard lock(log.m);
    const auto found = log.handles.find(device);
    return found == log.handles.end() ? -1 : found->second;
}

void registerHandle(hid_device* device) {
    if (!device)
        return;
    Log& log = theLog();
    std::lock_guard lock(log.m);
    // A pointer used again after a close gets a new id.
    log.handles[device] = log.nextHandle++;
}

std::string hex(const unsigned char* bytes, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; bytes && i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text.empty() ? "-" : text;
}

void logNewViolations() {
    const std::vector<simmouse::Violation> all = simmouse::violations();
    Log& log = theLog();
    size_t from = 0;
    {
        std::lock_guard lock(log.m);
        from = log.violationsSeen;
        log.violationsSeen = all.size();
    }
    for (size_t i = from; i < all.size(); ++i)
        logLine("violation " + all[i].what);
}

}  // namespace standin
