#pragma once

// The desktop's default web browser and mail program, for the PC functions that the mouse asks
// for. On Linux from the XDG default applications (mimeapps.list and desktop entries); programs
// are started as one program with a fixed argument list, never through a shell. Tests install a
// double.

#include <QString>
#include <QStringList>

class DesktopLinks {
public:
    virtual ~DesktopLinks() = default;
    // The command line of the default mail program (the Exec line of the mailto handler's
    // desktop entry, as splitCommandLine reads it); empty when there is none.
    virtual QString mailCommand() = 0;
    // Starts the default web browser without an address, so that it shows its start page. False
    // when there is no default browser or it cannot be started.
    virtual bool openBrowserHome() = 0;
    // Starts the program with exactly these arguments and does not wait for it. False when the
    // program is empty or cannot be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The installed links, else the XDG ones. Any thread; the XDG links may be used from several
// threads at once.
DesktopLinks& desktopLinks();

// Makes desktopLinks() return `links` (not owned; it must outlive its use); nullptr gives the
// XDG links back. Returns the links installed before, nullptr for none.
DesktopLinks* installDesktopLinks(DesktopLinks* links);
