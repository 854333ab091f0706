#include "keyboard/app/firmware_prompt.h"

#include "keyboard/device/device_commands.h"
#include "keyboard/device/device_thread_context.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/platform/system/shell_execute.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/program_paths.h"

#include <cstdlib>

namespace {

constexpr size_t kSettingsSize = 44;
constexpr size_t kVersionLow = 8;
constexpr size_t kVersionHigh = 9;
constexpr unsigned kPromptPauseMs = 10;

// Exit-time destruction must not run under a device thread still reading, so the threads are
// joined first; the exit path (tray icon, named events) is left to the end of the process.
[[noreturn]] void EndProgramAfterRefusal() {
    BeginPlatformShutdown();
    StopDeviceThreads();
    std::exit(0);
}

}  // namespace

bool FirmwareNeedsUpdate(uint16_t vendorId, uint16_t productId, uint16_t version) {
    return vendorId == kFirmwareCheckVendorId && productId == kFirmwareCheckProductId &&
           version != 0 && version < kFirmwareCurrentVersion;
}

void CheckFirmwareVersion() {
    // Zeroed first: a failed read leaves version 0, which asks for nothing.
    uint8_t settings[kSettingsSize] = {};
    DeviceReadSettings(settings);
    const uint16_t version =
        static_cast<uint16_t>(settings[kVersionLow] | (settings[kVersionHigh] << 8));
    const HidAttributes ids = g_cmdDevice.Attributes();
    if (!FirmwareNeedsUpdate(ids.vendorId, ids.productId, version))
        return;
    DeviceSleeper().Sleep(kPromptPauseMs, nullptr);
    const int answer =
        MessageBox(nullptr, kFirmwarePromptText, kFirmwarePromptCaption, MB_OKCANCEL);
    if (answer == 0)
        return;  // ended unanswered by the program's exit, which goes on
    if (answer != IDOK)
        EndProgramAfterRefusal();
    DeviceSleeper().Sleep(kPromptPauseMs, nullptr);
    ShellExecute(u"open", g_helpFolder + kUpdaterFileName, kUpdaterParameters, g_helpFolder,
                 kShowNormal);
}
