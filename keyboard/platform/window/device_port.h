#pragma once
// The one narrow way the device threads reach the main window: tagged messages sent and
// posted, one-shot timers set by id, hiding the window, tray-icon change requests and a
// message box shown on their behalf. Every call may come from any thread.

#include "keyboard/platform/window/window_types.h"

#include <functional>
#include <string>

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Waits until the main window's handler has run; its result, or 0 without a window.
    virtual LRESULT SendMainMessage(UINT msg, WPARAM w, LPARAM l) = 0;
    virtual BOOL PostMainMessage(UINT msg, WPARAM w, LPARAM l) = 0;
    virtual BOOL SetMainTimer(UINT_PTR id, UINT elapseMs) = 0;
    // Hides the main window; returns when it is hidden.
    virtual void HideMainWindow() = 0;
    // A tray icon change (status flag, icon id), carried out on the GUI thread in the
    // order requested; returns when it is done.
    virtual void UpdateTrayIcon(BOOL statusIcon, UINT iconId) = 0;
    // A message box with the main window as owner; returns the answer.
    virtual int ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                               UINT type) = 0;
};

// The port on the real main window: everything is marshalled to the window's thread.
class WindowMainPort : public MainWindowPort {
public:
    // target gives the current main window (it may change or be null); trayHandler runs
    // on the window's thread for every tray-icon change.
    WindowMainPort(std::function<HWND()> target, std::function<void(BOOL, UINT)> trayHandler);
    LRESULT SendMainMessage(UINT msg, WPARAM w, LPARAM l) override;
    BOOL PostMainMessage(UINT msg, WPARAM w, LPARAM l) override;
    BOOL SetMainTimer(UINT_PTR id, UINT elapseMs) override;
    void HideMainWindow() override;
    void UpdateTrayIcon(BOOL statusIcon, UINT iconId) override;
    int ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                       UINT type) override;

private:
    std::function<HWND()> target_;
    std::function<void(BOOL, UINT)> trayHandler_;
};
