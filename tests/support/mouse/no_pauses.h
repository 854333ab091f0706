#pragma once

// While one lives, every protocol pause of the mouse program returns at once; the pauser that
// was installed before comes back when it ends. Made and ended on the test's thread.

#include "mouse/device/pauser.h"

class ScopedNoPauses : private Pauser {
public:
    ScopedNoPauses() : previous_(setProtocolPauser(this)) {}
    ~ScopedNoPauses() override { setProtocolPauser(previous_); }
    ScopedNoPauses(const ScopedNoPauses&) = delete;
    ScopedNoPauses& operator=(const ScopedNoPauses&) = delete;

private:
    void pause(int) override {}
    Pauser* previous_;
};
