#include "keyboard/device/device_events.h"

#include "keyboard/device/device_thread_context.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/platform/hid/hid.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads and handles event reports until a read fails (the keyboard is gone, or the thread is
// being stopped), then closes the interface. A read that fails while the keyboard is ready has
// the monitor check at once whether it is still there.
void Listen(const StopSignal& stop) {
    const std::shared_ptr<const HidPreparsedData> layout = g_eventDevice.PreparsedData();
    const std::vector<HidUsageData> table = g_eventDevice.InputUsageTable();
    std::vector<uint8_t> report(g_eventDevice.InputReportLength(), 0);
    while (!stop.IsRequested() && layout && !report.empty()) {
        size_t count = 0;
        if (!g_eventDevice.ReadReport(report.data(), report.size(), &count, kHidInfinite)) {
            if (!stop.IsRequested() && g_bDeviceReady.load()) {
                WakeDeviceMonitor();
            }
            break;
        }
        const int code = DecodeEventReport(*layout, table, report.data(), count);
        if (code >= 0 && !stop.IsRequested()) {
            HandleDeviceEvent(static_cast<uint16_t>(code));
        }
    }
    g_eventDevice.Close();
}

}  // namespace

void DeviceEventThread() {
    const StopSignal& stop = DeviceEventSignal();
    while (!stop.IsRequested() && g_eventDevice.EnumerateDevices()) {
        while (const std::string* path = g_eventDevice.NextDevicePath()) {
            if (stop.IsRequested()) {
                break;
            }
            if (MatchKeyboardInterface(&g_eventDevice, *path, KB_EVENT_USAGE_PAGE, KB_EVENT_USAGE,
                                       true, false, true, false)) {
                Listen(stop);
                break;
            }
        }
        g_eventDevice.FreeDeviceList();
        if (!DeviceSleeper().Sleep(EVENT_RETRY_PERIOD_MS, &stop)) {
            return;
        }
    }
}

int DecodeEventReport(const HidPreparsedData& pd, const std::vector<HidUsageData>& table,
                      const uint8_t* report, size_t length) {
    if (report == nullptr || length == 0 || table.empty()) {
        return -1;
    }
    HidUsageData first = table.front();
    if (first.reportId != report[0] || !first.isButton || first.usageList.empty()) {
        return -1;
    }
    if (ReadButtonUsages(pd, &first, report, length) != HidStatus::Success) {
        return -1;
    }
    return first.usageList[0];
}

void HandleDeviceEvent(uint16_t code) {
    MainWindowPort* port = DeviceMainPort();
    if (port == nullptr) {
        return;
    }
    switch (code) {
        case EVT_RELOAD:
            port->SetMainTimer(TIMER_RELOAD, 0);
            break;
        case EVT_PROFILE_CHANGED:
            port->SetMainTimer(TIMER_PROFILE_CHANGED, 0);
            break;
        case EVT_STATUS_ICON_OFF:
        case EVT_STATUS_ICON_ON:
            StartStatusIconThread(code);
            break;
        default:
            break;
    }
}

void StartStatusIconThread(uint16_t code) {
    if (code == EVT_STATUS_ICON_OFF || code == EVT_STATUS_ICON_ON) {
        QueueStatusIconChange(code);
    }
}

void StatusIconThread(uint16_t code) {
    if (MainWindowPort* port = DeviceMainPort()) {
        port->UpdateTrayIcon(code == EVT_STATUS_ICON_ON ? TRUE : FALSE, 0);
    }
    DeviceSleeper().Sleep(STATUS_ICON_PAUSE_MS, nullptr);
}
