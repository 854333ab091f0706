#pragma once

// klavion-sim's commands on its standard input, one a line, each answered with one line on
// standard output:
//   plug            plugs the keyboard in (a new instance when it was plugged before)
//                   -> "plugged"
//   unplug          -> "unplugged"
//   replug          unplugs it and plugs it in again as a new instance -> "replugged"
//   unplug-at <n>   the keyboard vanishes at the n-th next exchange (n >= 1), before it
//                   answers -> "unplug-at <exchange number>"
//   event <usage>   an event report of usage 0401, 0402, 1810 or 1811 (hexadecimal), then the
//                   release report -> "event <usage>"
//   exchanges       -> "exchanges <count>": the number of exchanges so far
//   log <from>      the exchanges numbered from and later -> "log" and, for each,
//                   " <command>:<offset>:<length>:<status>:<data>" (hexadecimal; status "-"
//                   when none was answered, data empty when length is 0)
//   settings        -> "settings <44 bytes>"
//   lighting        -> "lighting <the lighting area>"
//   matrix <p>      -> "matrix <p> <profile p's key matrix>"
//   colors <p>      -> "colors <p> <profile p's colour table>"
//   macros          -> "macros <the macro area>"
// (bytes in hexadecimal, two digits each, no separator). A line that is none of these is
// answered with "error: " and the reason. The commands are read and carried out on a thread of
// their own; the end of the input ends nothing.

#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"

#include <memory>
#include <string>

class SimCommands {
public:
    SimCommands(SimHidBus& bus, std::shared_ptr<sim::SimKeyboard> keyboard);

    // Starts the thread that reads and carries out the commands on standard input. It runs
    // until the process ends, so the object must never be destroyed after this call.
    void WatchStandardInput();
    // Carries out one command line and gives its answer line.
    std::string Run(const std::string& line);

private:
    void ReadInput();

    SimHidBus& bus_;
    std::shared_ptr<sim::SimKeyboard> keyboard_;
};
