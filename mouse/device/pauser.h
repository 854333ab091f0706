#pragma once

// The fixed pauses of the mouse protocol (10, 50 and 100 ms after given reports, 50 ms between
// the key events of a PC function). Every sender and PC function pauses through protocolPause;
// production sleeps, tests install a pauser that records the
// pauses instead of waiting.

// Receives every protocol pause.
class Pauser {
public:
    virtual ~Pauser() = default;
    virtual void pause(int milliseconds) = 0;
};

// Pauses for the given time through the installed pauser (by default: sleeps the calling
// thread). The senders call it on the GUI thread, the PC functions on the reader thread; an
// installed pauser must take calls from both.
void protocolPause(int milliseconds);

// Makes protocolPause use the pauser (not owned; it must outlive its use); nullptr restores the
// sleeping pauser. Returns the pauser used before, nullptr for the sleeping one.
Pauser* setProtocolPauser(Pauser* pauser);
