#pragma once
// Keyboard hooks: procedures that see every key event of the program's windows (and of the Qt
// widgets inside them) before any window, pre-translate hook, WM_CHAR or WM_HELP does. The
// input filter runs the low-level chain first, then the thread chain; the newest hook of a
// chain is called first and passes on with CallNextHookEx. A hook that returns non-zero
// swallows the key: nothing else sees it. Only keys that reach the program's windows are seen;
// nothing is taken from the other programs' windows. While a low-level hook is installed and a
// window of the program has the focus, the program holds the keyboard (an active X grab), so
// that keys the desktop binds to its own actions reach the hooks and act on nothing else; it
// is given back when the last low-level hook goes or the focus leaves the program.
//
// Thread hook (WH_KEYBOARD): proc(HC_ACTION, virtual key, keystroke flags). The virtual key of
// Shift, Ctrl and Alt is VK_SHIFT, VK_CONTROL, VK_MENU; the flags carry repeat count 1, the
// set-1 scan code in bits 16 to 23, the extended bit 24, Alt in bit 29, the previous key state
// in bit 30 (set on a further key-down of a held key and on every release) and the release in
// bit 31.
// Low-level hook (WH_KEYBOARD_LL): proc(HC_ACTION, WM_KEYDOWN / WM_KEYUP / WM_SYSKEYDOWN /
// WM_SYSKEYUP, KBDLLHOOKSTRUCT*), the sided virtual keys (VK_LSHIFT ... VK_RMENU).
// Both: keypad keys take their virtual key by Num Lock; Print Screen, SysRq and the two Korean
// keys (scan codes 0x71, 0x72) give their release only, as the platform reports them; keys the
// tables do not know carry virtual key 0 and scan code 0. Records are made on the GUI thread;
// hook procedures run there.

#include "keyboard/platform/window/window_types.h"

typedef struct HINSTANCE__* HINSTANCE;  // a module; the hooks do not use it
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_KEYBOARD = 2;
constexpr int WH_KEYBOARD_LL = 13;
constexpr int HC_ACTION = 0;

// KBDLLHOOKSTRUCT flags.
constexpr DWORD LLKHF_EXTENDED = 0x01;
constexpr DWORD LLKHF_ALTDOWN = 0x20;
constexpr DWORD LLKHF_UP = 0x80;

struct KBDLLHOOKSTRUCT {
    DWORD vkCode;    // sided virtual key
    DWORD scanCode;  // set-1 scan code without the E0 prefix
    DWORD flags;     // LLKHF_ flags
    DWORD time;      // GetTickCount of the event
    UINT_PTR dwExtraInfo;
};

// Installs a hook at the head of its chain; GUI thread. WH_KEYBOARD takes the calling thread's
// id (or 0): the hook sees the keys of the GUI thread's windows, the only ones there are.
// WH_KEYBOARD_LL takes thread id 0. Null for another hook type, a null procedure, a thread id
// other than 0 for WH_KEYBOARD_LL, or a call off the GUI thread.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// Removes a hook, also from inside its own procedure; FALSE for a hook that is not installed.
// GUI thread.
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the event on to the next older hook of the chain whose procedure is running now and
// returns its result; 0 when there is none (the event goes on to the windows). hook is the
// caller's own handle and is not needed to find the next one. GUI thread.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// The input filter's side (and the test double's): runs one key event through the low-level
// chain, then the thread chain; true when a hook swallowed it. GUI thread.
struct KeyStroke;
bool RunKeyboardHooks(const KeyStroke& stroke);
// How many hooks of the type are installed (0 for an unknown type).
int KeyboardHookCount(int idHook);
