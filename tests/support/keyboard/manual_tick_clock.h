#pragma once
// A clock for tests: while it lives, GetTickCount answers the time it is set to, and the real
// clock comes back when it goes.

#include "keyboard/platform/window/message.h"

class ManualTickClock {
public:
    explicit ManualTickClock(DWORD startMs = 1000) : now_(startMs) { SetTestTickCount(now_); }
    ~ManualTickClock() { EndTestTickCount(); }
    ManualTickClock(const ManualTickClock&) = delete;
    ManualTickClock& operator=(const ManualTickClock&) = delete;

    void Set(DWORD ms) {
        now_ = ms;
        SetTestTickCount(now_);
    }
    void Advance(DWORD ms) { Set(now_ + ms); }
    DWORD Now() const { return now_; }

private:
    DWORD now_;
};
