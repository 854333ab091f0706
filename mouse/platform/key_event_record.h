#pragma once

// From a Qt key event to a low-level key record: the X key code (evdev code + 8) gives the set-1
// scan code and the extended flag; without a native code (the offscreen platform) the Qt key and
// its keypad modifier do. The Alt keys' held state is followed across events for the Alt-down
// flag. Pure apart from that state. GUI thread only.

#include "mouse/platform/keyboard_hook.h"

#include <optional>

class QKeyEvent;

struct Set1Key {
    std::uint32_t scanCode = 0;
    bool extended = false;
};

// The set-1 key of an evdev key code; nullopt for a key without one (media keys and the like).
std::optional<Set1Key> set1KeyOfEvdev(int evdevCode);
// The set-1 key of a Qt key on a US layout; navigation keys are extended unless `keypad` is set.
std::optional<Set1Key> set1KeyOfQtKey(int qtKey, bool keypad);
// The virtual key of a set-1 key on a US layout (left and right modifiers apart); 0 for none.
std::uint32_t virtualKeyOfSet1(Set1Key key);

class KeyEventRecorder {
public:
    // The record of a key press or release; nullopt for other events and for keys without a
    // set-1 code. `time` is the record's time. Follows the Alt keys.
    std::optional<LowLevelKeyRecord> record(const QKeyEvent& event, std::uint32_t time);
    // The record of a key event of the whole X display: its X key code, press or release, and
    // the record's time; nullopt for keys without a set-1 code. Follows the Alt keys.
    std::optional<LowLevelKeyRecord> recordOfXKey(unsigned xKeyCode, bool release,
                                                  std::uint32_t time);

private:
    bool m_bLeftAlt = false;
    bool m_bRightAlt = false;
};
