#pragma once

// Key presses through the X server's XTest extension, on a display connection of the synth's
// own (Xlib connections are not shared between threads). The browser keys are the XF86 keysyms,
// Control is the right Ctrl key, F the letter f. A keysym that no key code of the keyboard map
// gives is bound to a key code that gives none, for the synth's life.

#include "mouse/platform/key_synth.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

struct _XDisplay;

class XTestKeySynth : public KeySynth {
public:
    // `displayName`: the X display ("" for $DISPLAY). The connection opens at the first key.
    explicit XTestKeySynth(QByteArray displayName = {});
    ~XTestKeySynth() override;
    XTestKeySynth(const XTestKeySynth&) = delete;
    XTestKeySynth& operator=(const XTestKeySynth&) = delete;

    // False when there is no display, no XTest on it, or the keysym has no key code and no free
    // key code is left to bind it to.
    bool key(PcKey key, bool down) override;

    // The keysym a key is sent as.
    static std::uint32_t keysymOf(PcKey key);

private:
    bool open();
    // The key code of the keysym, binding it to a free one if need be; 0 when none is free.
    unsigned codeOf(std::uint32_t keysym);

    QByteArray displayName_;
    _XDisplay* display_ = nullptr;
    bool reportedNoDisplay_ = false;
    std::vector<unsigned> boundCodes_;  // free key codes bound here, given back at the end
};
