#pragma once

// murion-sim's simulated mice, plugged at start (--plug) and while it runs through commands on
// its standard input, one a line:
//   plug <product name>    plugs a mouse of the device-table row with that name
//   unplug <product name>  unplugs the one of that name plugged last and still plugged
//   status                 "open-handles <n> violations <m>" of the simulated HID library
// Each command is answered with one line on standard output: "plugged <name>", "unplugged
// <name>", the status line, or "error: " and the reason. The end of the input ends nothing.

#include "sim/mouse/sim_mouse.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <vector>

class PlugCommands : public QObject {
    Q_OBJECT
public:
    explicit PlugCommands(QObject* parent = nullptr);

    // Plugs a mouse of the named row of the loaded device table; false when there is none.
    bool plug(const QString& productName);
    // Watches standard input for commands. GUI thread.
    void watchStandardInput();
    // Carries out one command line and gives its answer line.
    QString run(const QString& line);

private:
    void readInput();

    struct Plugged {
        QString name;
        std::shared_ptr<simmouse::Device> device;
    };
    std::vector<Plugged> plugged_;
    std::unique_ptr<QSocketNotifier> input_;
    QByteArray pending_;
};
