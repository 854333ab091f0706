// A protocol pauser that writes each pause into a desktop-double log instead of waiting.
#pragma once

#include "mouse/device/pauser.h"
#include "tests/support/mouse/desktop_doubles.h"

#include <string>

// Writes each protocol pause as "pause <ms>" into the log and returns at once.
class LoggingPauser : public Pauser {
public:
    explicit LoggingPauser(testdesktop::EventLog& log) : log_(log) {}
    void pause(int milliseconds) override { log_.add("pause " + std::to_string(milliseconds)); }

private:
    testdesktop::EventLog& log_;
};
