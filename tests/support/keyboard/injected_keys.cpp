#include "tests/support/keyboard/injected_keys.h"

#include "keyboard/platform/window/keyboard_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The keysyms the filter reads the Num Lock state from: a keypad digit, or its navigation key.
constexpr quint32 kKeypadDigitKeysym = 0xFFB0;
constexpr quint32 kKeypadNavigationKeysym = 0xFF95;

}  // namespace

void SendXKey(QWidget* to, unsigned xKeycode, bool down, bool autoRepeat, bool numLock, bool alt,
              bool ctrl, const char* text) {
    Qt::KeyboardModifiers mods;
    if (alt)
        mods |= Qt::AltModifier;
    if (ctrl)
        mods |= Qt::ControlModifier;
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, 0, mods, xKeycode,
                numLock ? kKeypadDigitKeysym : kKeypadNavigationKeysym, 0, QString::fromUtf8(text),
                autoRepeat);
    QApplication::sendEvent(to, &e);
}

void TapXKey(QWidget* to, unsigned xKeycode) {
    SendXKey(to, xKeycode, true);
    SendXKey(to, xKeycode, false);
}

bool InjectHookRecord(unsigned xKeycode, bool down, bool autoRepeat, KeyStrokeState state) {
    return RunKeyboardHooks(MakeKeyStroke(xKeycode, down, autoRepeat, state));
}
