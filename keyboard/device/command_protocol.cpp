#include "keyboard/device/command_protocol.h"

#include "keyboard/device/command_report.h"
#include "keyboard/device/keyboard_link.h"

#include <algorithm>
#include <cstring>

namespace {

// Most stale input reports discarded before one write; the platform queues fewer per handle.
constexpr int kMaxDrainedReports = 64;

// Discards input reports that are already queued on the command interface (late replies to
// exchanges that timed out), so that the next read returns the reply to the next write.
void DrainQueuedReplies() {
    uint8_t scratch[256];
    size_t length = g_cmdDevice.InputReportLength();
    if (length == 0 || length > sizeof scratch) {
        return;
    }
    for (int i = 0; i < kMaxDrainedReports; ++i) {
        if (!g_cmdDevice.ReadReport(scratch, length, nullptr, 0)) {
            return;
        }
    }
}

}  // namespace

int DeviceTransact(const uint8_t* report, size_t length, uint8_t* reply, size_t replyLength,
                   size_t* replyCount) {
    if (replyCount != nullptr) {
        *replyCount = 0;
    }
    if (!g_bDeviceReady.load()) {
        return 0;
    }
    uint8_t out[COMMAND_REPORT_SIZE] = {};
    if (report != nullptr) {
        std::memcpy(out, report, std::min(length, COMMAND_REPORT_SIZE));
    }
    for (int attempt = 0; attempt < DEVICE_EXCHANGE_TRIES; ++attempt) {
        std::lock_guard<std::recursive_mutex> lock(g_csDevice);
        // The monitor clears the flag before it closes or re-opens the interface under this lock.
        if (!g_bDeviceReady.load()) {
            return 0;
        }
        DrainQueuedReplies();
        if (!g_cmdDevice.WriteReport(out, COMMAND_REPORT_SIZE, nullptr, DEVICE_WRITE_TIMEOUT_MS)) {
            return DEVERR_WRITE;
        }
        if (g_cmdDevice.ReadReport(reply, replyLength, replyCount, DEVICE_READ_TIMEOUT_MS)) {
            return 1;
        }
    }
    return 0;
}
