#pragma once

// Synthetic key presses for the PC functions that the mouse asks for. On Linux through XTest, on
// a display connection that belongs to the thread that made the synth. Tests install a double.

#include <memory>

// The keys the PC functions press.
enum class PcKey {
    BrowserBack,
    BrowserForward,
    BrowserStop,
    BrowserRefresh,
    BrowserFavorites,
    Control,
    F,
};

// The key synth of one thread: made, used and destroyed on that thread.
class KeySynth {
public:
    virtual ~KeySynth() = default;
    // Presses (down) or releases the key. False, with a debug line, when it could not be sent.
    virtual bool key(PcKey key, bool down) = 0;
};

class KeySynthFactory {
public:
    virtual ~KeySynthFactory() = default;
    virtual std::unique_ptr<KeySynth> make() = 0;
};

// A key synth for the calling thread: the installed factory's, else XTest on $DISPLAY (the
// connection is opened at the first key). Any thread.
std::unique_ptr<KeySynth> makeKeySynth();

// Makes makeKeySynth() use `factory` (not owned; it must outlive its use); nullptr gives XTest
// back. Returns the factory installed before, nullptr for none.
KeySynthFactory* installKeySynthFactory(KeySynthFactory* factory);
