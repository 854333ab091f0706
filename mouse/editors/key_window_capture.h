#pragma once

// The keyboard hook of a key window and the slot through which its hook procedure finds the one
// window of its kind that captures. A window holds one as a member: on construction the window
// takes the slot and the hook is installed; on destruction the hook is removed and the slot
// emptied unless a newer window took it. GUI thread only.

#include "mouse/editors/key_capture.h"
#include "mouse/platform/keyboard_hook.h"

#include <cstdint>

template <class Window>
class KeyWindowCapture {
public:
    KeyWindowCapture(Window* window, Window*& slot, KeyboardHookProc proc)
        : m_window(window), m_slot(slot), m_proc(proc) {
        m_slot = window;
        install();
    }
    ~KeyWindowCapture() {
        remove();
        if (m_slot == m_window)
            m_slot = nullptr;
    }
    KeyWindowCapture(const KeyWindowCapture&) = delete;
    KeyWindowCapture& operator=(const KeyWindowCapture&) = delete;

    // Installs the hook unless it is installed.
    void install() {
        if (!m_hook)
            m_hook = installKeyboardHook(m_proc);
    }
    // Removes the hook if it is installed.
    void remove() {
        if (m_hook) {
            removeKeyboardHook(m_hook);
            m_hook = nullptr;
        }
    }
    // The installed hook, or nullptr.
    KeyboardHookHandle hook() const { return m_hook; }

private:
    Window* m_window;
    Window*& m_slot;
    KeyboardHookProc m_proc;
    KeyboardHookHandle m_hook = nullptr;
};

// A key window shown or hidden as an editor: shown, its hook installed and capturing with STOP in
// place of EDIT; hidden, its hook removed and the capture state kept.
template <class Window>
void showKeyWindowEditor(Window& window, bool show) {
    window.setHidden(!show);
    if (show) {
        window.m_capture.install();
        window.m_pBtnStop->show();
        window.m_pBtnEdit->hide();
        window.m_bCapturing = 1;
    } else {
        window.m_capture.remove();
    }
}

// What a key window's hook does after its own checks: nothing while no window of the kind
// captures; else the record's `ProgramKeyCode` (also written back into the record's scan code)
// and flags go to the window's handler.
template <class Window>
void handCapturedKey(Window* window, LowLevelKeyRecord* record,
                     void (Window::*handler)(int code, int flags)) {
    if (!window || !window->m_bCapturing)
        return;
    const int code = hookScanCodeToKeyCode(int(record->scanCode), int(record->flags));
    record->scanCode = std::uint32_t(code);
    (window->*handler)(code, int(record->flags));
}
