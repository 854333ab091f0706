#include "keyboard/platform/system/sleeper.h"

#include <chrono>
#include <new>
#include <thread>

bool SystemSleeper::Sleep(unsigned ms, const StopSignal* stop) {
    const std::chrono::milliseconds period(ms);
    if (stop == nullptr) {
        std::this_thread::sleep_for(period);
        return true;
    }
    return !stop->WaitFor(period);
}

Sleeper& GetSystemSleeper() {
    // Threads that are never stopped may pause in it while the process exits.
    static Sleeper* sleeper = new SystemSleeper();
    return *sleeper;
}
