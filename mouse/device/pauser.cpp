#include "mouse/device/pauser.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<Pauser*> installed{nullptr};

}  // namespace

void protocolPause(int milliseconds) {
    if (Pauser* pauser = installed.load()) {
        pauser->pause(milliseconds);
        return;
    }
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Pauser* setProtocolPauser(Pauser* pauser) {
    return installed.exchange(pauser);
}
