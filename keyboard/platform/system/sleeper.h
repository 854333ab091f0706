#pragma once

// The pauses of the program's background loops, behind one interface so that tests can watch
// them and make them shorter.

#include "keyboard/platform/system/thread.h"

class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Pauses for ms milliseconds, or until stop (when given) is requested or woken
    // (StopSignal::Wake). False when a stop request ended the pause or had come before, true
    // otherwise. Any thread.
    virtual bool Sleep(unsigned ms, const StopSignal* stop) = 0;
};

// Pauses for the real time asked.
class SystemSleeper : public Sleeper {
public:
    bool Sleep(unsigned ms, const StopSignal* stop) override;
};

// The process's system sleeper (never destroyed).
Sleeper& GetSystemSleeper();
