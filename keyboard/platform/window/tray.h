#pragma once
// The notification area (Shell_NotifyIcon): icons are added, changed and deleted by their
// window and id. A mouse action on an icon reaches its window as the icon's callback
// message, posted through the window's procedure (hooks included): wParam = the icon id,
// lParam = WM_RBUTTONUP, WM_LBUTTONDBLCLK or WM_LBUTTONUP. When a tray host appears,
// every top-level window is posted the registered message "TaskbarCreated", so that the
// owners add their icons again. Calls may come from any thread.

#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/window_types.h"

#include <string>

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;
constexpr size_t kTrayTipLength = 127;  // characters, without the terminator

// What an icon is: uFlags says which of the callback message, icon and tip a call sets.
struct NOTIFYICONDATAW {
    DWORD cbSize = 0;
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    char16_t szTip[kTrayTipLength + 1] = {};
};

// The tip text of data: up to its terminator, at most 127 characters.
std::u16string TrayTipText(const NOTIFYICONDATAW& data);
// Copies text into the tip, cut to 127 characters, and terminates it.
void SetTrayTipText(NOTIFYICONDATAW* data, const std::u16string& text);

// The tray behind Shell_NotifyIcon. NIM_ADD fails for a dead window, an icon that is
// already there or when no tray host exists; NIM_MODIFY and NIM_DELETE fail for an icon
// that is not there.
class TrayService {
public:
    virtual ~TrayService() = default;
    virtual BOOL Notify(DWORD message, const NOTIFYICONDATAW& data) = 0;
};

// The service in use (the desktop's tray unless replaced). Set returns the previous one;
// null restores the desktop's. The caller keeps ownership.
TrayService* SetTrayService(TrayService* service);
TrayService* GetTrayService();

// NIM_ADD, NIM_MODIFY or NIM_DELETE on the service in use; FALSE for null data.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATAW* data);

// The registered number of "TaskbarCreated".
UINT TaskbarCreatedMessage();
// Posts "TaskbarCreated" to every top-level window, as a new tray host does.
void BroadcastTaskbarCreated();
