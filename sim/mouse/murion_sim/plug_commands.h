#pragma once

// murion-sim's simulated mice, plugged at start (--plug) and while it runs through commands on
// its standard input, one a line:
//   plug <product name>    plugs a mouse of the device-table row with that name
//   unplug <product name>  unplugs the one of that name plugged last and still plugged
//   status                 "open-handles <n> violations <m>" of the simulated HID library
//   hold                   the mice answer no feature report until "release": the program's
//                          calls wait (a test keeps a window that waits for the mouse open)
//   release                ends the hold; the waiting calls go on
//   held                   "held <n>": the feature report calls waiting in the hold now
// Each command is answered with one line on standard output: "plugged <name>", "unplugged
// <name>", the status line, "holding", "released", the held line, or "error: " and the reason.
// The commands are read and carried out on a thread of their own, so that they are answered
// while the program's GUI thread waits in a held report. The end of the input ends nothing.

#include "sim/mouse/sim_mouse.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class PlugCommands {
public:
    // Plugs a mouse of the named row of the loaded device table; false when there is none.
    // Before watchStandardInput only.
    bool plug(const QString& productName);
    // Starts the thread that reads and carries out the commands on standard input. It runs
    // until the process ends, so the object must never be destroyed after this call.
    void watchStandardInput();
    // Carries out one command line and gives its answer line. The command thread only, once
    // it runs.
    QString run(const QString& line);

private:
    void readInput();

    struct Plugged {
        QString name;
        std::shared_ptr<simmouse::Device> device;
    };
    std::vector<Plugged> plugged_;
    QByteArray pending_;
};
