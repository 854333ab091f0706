#include "keyboard/device/device_monitor.h"

#include "keyboard/device/device_commands.h"
#include "keyboard/device/device_thread_context.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <string>

namespace {

// Opens the next path of g_cmdDevice's list that is the keyboard's command interface; false at
// the end of the list or when the thread is to stop.
bool OpenNextCommandInterface(const StopSignal& stop) {
    while (const std::string* path = g_cmdDevice.NextDevicePath()) {
        if (stop.IsRequested()) {
            return false;
        }
        if (MatchKeyboardInterface(&g_cmdDevice, *path, KB_CMD_USAGE_PAGE, KB_CMD_USAGE, true, true,
                                   true, false)) {
            return true;
        }
    }
    return false;
}

// The keyboard may sleep while no program talks to it: one settings read wakes it. The
// interface is closed again whatever happens; the search then finds it as usual.
void WakeUpProbe(const StopSignal& stop) {
    if (OpenNextCommandInterface(stop) && ConnectCommandInterface()) {
        uint8_t settings[SETTINGS_BLOCK_SIZE] = {};
        DeviceReadSettings(settings);  // the result is not used
    }
    DisconnectCommandInterface();
    g_cmdDevice.FreeDeviceList();
}

// While present: a query-only open of the remembered path tells whether the keyboard is still
// there; the command interface itself stays open.
void CheckPresence() {
    std::shared_ptr<HidHandle> query =
        HidGetBackend().Open(g_cmdDevice.DevicePath(), kHidAccessQuery);
    if (query) {
        query->Close();
        return;
    }
    DisconnectCommandInterface();
    ReportDeviceConnect(0);
}

// While absent: enumerate and take the first command interface. False when the enumeration
// failed (the thread then ends).
bool Search(const StopSignal& stop, bool* firstPass) {
    if (!g_cmdDevice.EnumerateDevices()) {
        return false;
    }
    if (OpenNextCommandInterface(stop) && !stop.IsRequested()) {
        // The variant's matrix geometry is set before the ready flag, so that no command (and
        // not the attach handling's factory read) sees the previous keyboard's sizes.
        if (ConnectCommandInterface()) {
            ReportDeviceConnect(1);
        } else {
            DisconnectCommandInterface();
        }
    }
    if (*firstPass && !stop.IsRequested()) {
        *firstPass = false;
        const int ready = g_bDeviceReady.load() != 0;
        ReportDeviceConnect(ready);
        if (!ready) {
            AppGlobals::bNoAutoOpen.store(1);
        }
    }
    g_cmdDevice.FreeDeviceList();
    return true;
}

}  // namespace

void DeviceMonitorThread() {
    MainWindowPort* port = DeviceMainPort();
    if (port == nullptr) {
        return;
    }
    Sleeper& sleeper = DeviceSleeper();
    const StopSignal& stop = DeviceMonitorSignal();

    if (AppGlobals::bNoAutoOpen.load() && !sleeper.Sleep(MONITOR_START_PAUSE_MS, &stop)) {
        return;
    }
    if (!g_cmdDevice.EnumerateDevices()) {
        return;
    }
    WakeUpProbe(stop);

    bool firstPass = true;
    while (!stop.IsRequested()) {
        if (g_bDeviceReady.load()) {
            CheckPresence();
        } else if (!Search(stop, &firstPass)) {
            return;
        }
        unsigned period = MONITOR_ABSENT_PERIOD_MS;
        if (!g_bDeviceReady.load()) {
            ClearMonitorRechecks();
        } else {
            period = TakeMonitorRecheck() ? MONITOR_RECHECK_PERIOD_MS : MONITOR_PRESENT_PERIOD_MS;
        }
        if (!sleeper.Sleep(period, &stop)) {
            return;
        }
    }
}

void ReportDeviceConnect(int attached) {
    OnDeviceConnectChanged(attached);
}

void OnDeviceConnectChanged(int attached) {
    attached = attached != 0;
    MainWindowPort* port = DeviceMainPort();
    if (port == nullptr || attached == AppGlobals::bKeyboardAttached.load() ||
        DeviceMonitorStopping()) {
        return;
    }
    if (attached) {
        uint8_t matrix[KEY_MATRIX_BUFFER_SIZE] = {};
        if (DeviceReadDefaultMatrix(matrix) == 1) {
            g_defaultMatrix.Set(matrix);
        } else if (DeviceMonitorStopping()) {
            return;  // shutdown cancelled the read; nothing to tell the user
        } else {
            port->ShowMessageBox(LoadLangText(u"MAIN_DEFAULT_MATRIX_PROMPT", GetLanguageIndex()),
                                 kAppTitle, MB_OK);
        }
        SettingsBlock settings;
        if (DeviceReadSettings(settings.bytes.data()) == 1) {
            AppGlobals::nMacroSpace.store(settings.MacroSpaceBytes());
        }
        port->SendMainMessage(WM_MAIN_PROFILE, MAIN_TAG_PROFILE, 0);
        port->UpdateTrayIcon(FALSE, TRAY_ICON_KEYBOARD);
    } else {
        AppGlobals::nDeviceProfile.store(-1);
        port->SendMainMessage(WM_MAIN_CLOSEDLGS, 0, 0);
        port->HideMainWindow();
        port->UpdateTrayIcon(FALSE, TRAY_ICON_NO_KEYBOARD);
    }
    AppGlobals::bKeyboardAttached.store(attached);
    if (!AppGlobals::bNoAutoOpen.load()) {
        if (attached) {
            port->PostMainMessage(WM_MAIN_OPEN, MAIN_TAG_OPEN, 0);
        }
        AppGlobals::bNoAutoOpen.store(1);
    }
}
