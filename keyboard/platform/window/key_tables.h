#pragma once
// The physical keys by X key code (evdev code + 8): the PC set-1 scan code with its E0
// (extended) bit and the virtual key, as the platform's keyboard driver reports them. The
// virtual key follows the key's place on the keyboard, not the keyboard layout. Pure
// functions over constant tables; any thread.

#include "keyboard/platform/window/window_types.h"

struct PhysicalKey {
    uint8_t scanCode;              // set 1, without the E0 prefix
    bool extended;                 // the key is E0-prefixed
    uint8_t virtualKey;            // Shift, Ctrl and Alt as VK_SHIFT, VK_CONTROL, VK_MENU
    uint8_t sidedVirtualKey;       // VK_LSHIFT ... VK_RMENU for those, else virtualKey
    uint8_t numLockOffVirtualKey;  // a keypad key's navigation key with Num Lock off, else 0
};

// The key of an X key code; null for a key code the table does not know.
const PhysicalKey* PhysicalKeyOfXKeycode(unsigned xKeycode);

// What a key stroke depends on besides its key.
struct KeyStrokeState {
    bool numLock = true;  // the keypad gives digits
    bool alt = false;     // an Alt key is down
    bool ctrl = false;    // a Ctrl key is down
};

// One key event as the keyboard hooks and the key messages carry it.
struct KeyStroke {
    UINT virtualKey = 0;       // thread hook and key messages; 0 for an unknown key
    UINT sidedVirtualKey = 0;  // the low-level hook's record
    DWORD scanCode = 0;        // set 1; 0 for an unknown key
    bool extended = false;
    bool down = false;
    bool alt = false;          // WM_SYSKEYDOWN / WM_SYSKEYUP, bit 29
    bool repeat = false;       // a further key-down of a held key, bit 30
    UINT message = 0;          // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
    LPARAM flags = 0;          // keystroke flags: repeat count 1, scan code in bits 16 to 23,
                               // extended bit 24, Alt bit 29, previous state bit 30, release bit 31
    bool releaseOnly = false;  // the platform reports only the release of this key
};

// The key stroke of an X key code. Alt with Print Screen gives SysRq (scan code 0x54), Ctrl
// with Pause gives Break (VK_CANCEL, scan code 0x46 extended), as the platform reports them.
KeyStroke MakeKeyStroke(unsigned xKeycode, bool down, bool autoRepeat, KeyStrokeState state);
