#pragma once
// A thread hook and a low-level keyboard hook for tests that keep every record they get and
// swallow what the test says. One recorder at a time; GUI thread.

#include "keyboard/platform/window/keyboard_hooks.h"

#include <functional>
#include <vector>

struct ThreadHookRecord {
    UINT vk;
    uint32_t flags;
};

struct LowLevelHookRecord {
    WPARAM message;
    KBDLLHOOKSTRUCT record;
};

class KeyboardHookRecorder {
public:
    KeyboardHookRecorder() {
        current_ = this;
        llHook_ = SetWindowsHookEx(WH_KEYBOARD_LL, &LowLevelProc, nullptr, 0);
        hook_ = SetWindowsHookEx(WH_KEYBOARD, &ThreadProc, nullptr, 1);
    }
    ~KeyboardHookRecorder() {
        UnhookWindowsHookEx(hook_);
        UnhookWindowsHookEx(llHook_);
        current_ = nullptr;
    }
    KeyboardHookRecorder(const KeyboardHookRecorder&) = delete;
    KeyboardHookRecorder& operator=(const KeyboardHookRecorder&) = delete;

    bool Installed() const { return hook_ && llHook_; }
    std::vector<ThreadHookRecord> thread;
    std::vector<LowLevelHookRecord> lowLevel;
    // Whether a hook swallows the record; null passes everything on.
    std::function<bool(const ThreadHookRecord&)> swallowThread;
    std::function<bool(const LowLevelHookRecord&)> swallowLowLevel;

private:
    static LRESULT ThreadProc(int code, WPARAM w, LPARAM l) {
        KeyboardHookRecorder* self = current_;
        if (code != HC_ACTION || !self)
            return CallNextHookEx(nullptr, code, w, l);
        const ThreadHookRecord r{static_cast<UINT>(w), static_cast<uint32_t>(l)};
        self->thread.push_back(r);
        if (self->swallowThread && self->swallowThread(r))
            return 1;
        return CallNextHookEx(self->hook_, code, w, l);
    }
    static LRESULT LowLevelProc(int code, WPARAM w, LPARAM l) {
        KeyboardHookRecorder* self = current_;
        if (code != HC_ACTION || !self)
            return CallNextHookEx(nullptr, code, w, l);
        const LowLevelHookRecord r{w, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(l)};
        self->lowLevel.push_back(r);
        if (self->swallowLowLevel && self->swallowLowLevel(r))
            return 1;
        return CallNextHookEx(self->llHook_, code, w, l);
    }

    static inline KeyboardHookRecorder* current_ = nullptr;
    HHOOK hook_ = nullptr;
    HHOOK llHook_ = nullptr;
};
