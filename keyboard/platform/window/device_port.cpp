// The device threads' port onto the main window.
#include "keyboard/platform/window/device_port.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window.h"

WindowMainPort::WindowMainPort(std::function<HWND()> target,
                               std::function<void(BOOL, UINT)> trayHandler)
    : target_(std::move(target)), trayHandler_(std::move(trayHandler)) {}

LRESULT WindowMainPort::SendMainMessage(UINT msg, WPARAM w, LPARAM l) {
    return ::SendMessage(target_(), msg, w, l);
}

BOOL WindowMainPort::PostMainMessage(UINT msg, WPARAM w, LPARAM l) {
    return ::PostMessage(target_(), msg, w, l);
}

BOOL WindowMainPort::SetMainTimer(UINT_PTR id, UINT elapseMs) {
    return ::SetTimer(target_(), id, elapseMs) != 0;
}

void WindowMainPort::HideMainWindow() {
    const HWND h = target_();
    RunOnWindowThread(h, [h] {
        ::ShowWindow(h, SW_HIDE);
        return LRESULT{0};
    });
}

void WindowMainPort::UpdateTrayIcon(BOOL statusIcon, UINT iconId) {
    if (!trayHandler_)
        return;
    RunOnWindowThread(target_(), [this, statusIcon, iconId] {
        trayHandler_(statusIcon, iconId);
        return LRESULT{0};
    });
}

int WindowMainPort::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   UINT type) {
    return ::MessageBox(target_(), text.c_str(), caption.c_str(), type);
}
