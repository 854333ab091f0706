#pragma once
// Key events for tests, as the window system delivers them: an X key code (evdev code + 8)
// that names the physical key, through the input filter, or as key strokes straight into the
// keyboard-hook chains. GUI thread.

#include "keyboard/platform/window/key_tables.h"

class QWidget;

// Sends a key press (down) or release of the X key code to the widget through the
// application's event delivery, so the input filter, the hooks and the widget see it as one
// from the keyboard. numLock: whether the keypad gives its digits; alt and ctrl: the modifier
// keys held. text: what the key types.
void SendXKey(QWidget* to, unsigned xKeycode, bool down, bool autoRepeat = false,
              bool numLock = true, bool alt = false, bool ctrl = false, const char* text = "");
// Presses and releases the X key code (SendXKey twice).
void TapXKey(QWidget* to, unsigned xKeycode);

// The key stroke of the X key code into the low-level, then the thread hook chain, as the
// input filter runs them, with no widget; true when a hook swallowed it.
bool InjectHookRecord(unsigned xKeycode, bool down, bool autoRepeat = false,
                      KeyStrokeState state = {});
