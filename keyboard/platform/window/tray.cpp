// The notification-area calls and the service behind them.
#include "keyboard/platform/window/tray.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <algorithm>
#include <atomic>

TrayService* DesktopTrayService();  // tray_qt.cpp

namespace {
std::atomic<TrayService*> g_service{nullptr};
}  // namespace

std::u16string TrayTipText(const NOTIFYICONDATAW& data) {
    size_t n = 0;
    while (n < kTrayTipLength && data.szTip[n] != 0)
        ++n;
    return std::u16string(data.szTip, n);
}

void SetTrayTipText(NOTIFYICONDATAW* data, const std::u16string& text) {
    const size_t n = std::min(text.size(), kTrayTipLength);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), data->szTip);
    std::fill(data->szTip + n, data->szTip + kTrayTipLength + 1, char16_t{0});
}

TrayService* SetTrayService(TrayService* service) {
    TrayService* old = g_service.exchange(service);
    return old ? old : DesktopTrayService();
}

TrayService* GetTrayService() {
    TrayService* s = g_service.load();
    return s ? s : DesktopTrayService();
}

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATAW* data) {
    if (!data)
        return FALSE;
    return GetTrayService()->Notify(message, *data);
}

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessage(u"TaskbarCreated");
    return message;
}

void BroadcastTaskbarCreated() {
    const UINT message = TaskbarCreatedMessage();
    for (HWND h : AllTopLevelWindows())
        PostMessage(h, message, 0, 0);
}
