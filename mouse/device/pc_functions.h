#pragma once

// The PC functions that the mouse asks for with a `PcFunctionReport` on collection 0: browser
// keys, the browser's start page and the mail program. They run on the thread of
// `VelHidReadThread`, with that thread's key synth; the 50 ms between key events are protocol
// pauses (pauser.h).

#include "mouse/platform/key_synth.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum PcFunction : std::uint8_t {
    kOpenBrowserHome = 0x1F,
    kPressBrowserBack = 0x20,
    kPressBrowserForward = 0x21,
    kPressBrowserStop = 0x22,
    kPressBrowserRefresh = 0x23,
    kPressBrowserSearch = 0x24,
    kPressBrowserFavorites = 0x25,
    kOpenMailClient = 0x26,
};

// Carries out PC function `number`; any other number does nothing.
void PerformPcFunction(std::uint8_t number, KeySynth& keys);

// Starts the default web browser on its start page; nothing happens without one.
void OpenBrowserHome();
// Key down, 50 ms, key up.
void PressBrowserBack(KeySynth& keys);
void PressBrowserForward(KeySynth& keys);
void PressBrowserStop(KeySynth& keys);
void PressBrowserRefresh(KeySynth& keys);
void PressBrowserFavorites(KeySynth& keys);
// Ctrl down, 50 ms, F down, 50 ms, F up, 50 ms, Ctrl up.
void PressBrowserSearch(KeySynth& keys);
// Starts the default mail program (mailProgramOf the desktop's mail command), after a debug line
// with its path; nothing is started when the command yields no program.
void OpenMailClient();

struct MailProgram {
    QString program;  // empty: nothing to start
    QStringList arguments;
    bool operator==(const MailProgram&) const = default;
};

// The program of a mail command. A command that begins with a double quote names the program up
// to the next double quote and gives no arguments (nothing when that quote is missing); any
// other command is split as a command line (command_line.h), program first, arguments after.
MailProgram mailProgramOf(const QString& command);
