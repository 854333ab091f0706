#pragma once

// Key capture for the key windows and the macro recorder: each key press and release that reaches
// one of the program's own windows becomes a low-level key record (virtual key, set-1 scan code,
// flags, time) and goes to every installed hook; a held key's repeats do not. Keys typed into
// other programs are seen only by a hook of the whole display, which the macro recorder installs
// while it records.
// A hook only watches: the key event always goes on to the focused widget. GUI thread only.

#include <cstdint>

// Flags of a key record.
inline constexpr std::uint32_t kKeyFlagExtended = 0x01;  // the key's scan code has the E0 prefix
inline constexpr std::uint32_t kKeyFlagInjected = 0x10;  // never set by the event filter
inline constexpr std::uint32_t kKeyFlagAltDown = 0x20;   // an Alt key is held
inline constexpr std::uint32_t kKeyFlagUp = 0x80;        // a release

// Virtual keys the callers tell apart.
inline constexpr std::uint32_t kVkLeftShift = 0xA0;
inline constexpr std::uint32_t kVkRightShift = 0xA1;
inline constexpr std::uint32_t kVkLeftControl = 0xA2;
inline constexpr std::uint32_t kVkRightControl = 0xA3;
inline constexpr std::uint32_t kVkLeftMenu = 0xA4;   // left Alt
inline constexpr std::uint32_t kVkRightMenu = 0xA5;  // right Alt

struct LowLevelKeyRecord {
    std::uint32_t vkCode = 0;    // virtual key (US layout); 0 when the key has none
    std::uint32_t scanCode = 0;  // PC/AT set-1 scan code, without the E0 prefix
    std::uint32_t flags = 0;     // kKeyFlag... bits
    std::uint32_t time = 0;      // milliseconds on a monotonic clock; never 0 from the filter
};

// A hook procedure. It gets its own copy of the record; what it writes into it reaches no other
// hook. It cannot swallow the event.
using KeyboardHookProc = void (*)(LowLevelKeyRecord* record);

struct KeyboardHookEntry;
using KeyboardHookHandle = KeyboardHookEntry*;

// Installs a hook; from now on every key event of the program's windows reaches `proc`. Returns
// its handle, or nullptr when there is no Qt application (or `proc` is null): no key arrives then.
KeyboardHookHandle installKeyboardHook(KeyboardHookProc proc);
// Installs a hook on the keys of the whole X display, typed into any program's window (XInput 2
// raw key events) or into the program's own, each once and in the display's order. Where there
// is no X display with XInput 2.2 (another platform, the tests' offscreen one), the same as
// installKeyboardHook. The display's keys are taken only while such a hook is installed.
// Returns nullptr as installKeyboardHook does.
KeyboardHookHandle installDisplayKeyboardHook(KeyboardHookProc proc);
// Removes a hook installed before; false for nullptr or a handle already removed. A hook removed
// while records are being handed out gets no further record.
bool removeKeyboardHook(KeyboardHookHandle hook);
// Hooks installed now.
int installedKeyboardHookCount();

// Hands one record to every installed hook of the program's windows, the last installed first,
// as a key event does. The event filter calls it; tests call it to inject exact records.
void deliverKeyRecord(const LowLevelKeyRecord& record);
