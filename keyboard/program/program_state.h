#pragma once

// Program-wide state of the keyboard program shared by the main dialog and the device
// threads, the main window's private messages and their tags, the link address and the
// program's named events.

#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/window_types.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class CKelvrinDlg;

// The state record. Zero at start; the main dialog's initialisation sets hMainWnd and
// pMainDlg, bSwitchMode = 0 and nDeviceProfile = -1. Each field has one writer at a time;
// the device threads read and write them without a lock, hence atomics.
struct AppGlobals {
    static inline std::atomic<HWND> hMainWnd{nullptr};          // target of every message
    static inline std::atomic<CKelvrinDlg*> pMainDlg{nullptr};  // the main dialog object
    static inline std::atomic<BOOL> bLeftArrowShown{0};
    static inline std::atomic<BOOL> bRightArrowShown{0};
    static inline std::atomic<BOOL> bNoAutoOpen{0};        // start in the notification area
    static inline std::atomic<void*> hMutex{nullptr};      // single-instance lock
    static inline std::atomic<BOOL> bSwitchMode{0};        // Switch mode of the key buttons
    static inline std::atomic<int> nDeviceProfile{0};      // keyboard profile 0-2, -1 unknown
    static inline std::atomic<int> nMacroSpace{0};         // keyboard macro space in bytes
    static inline std::atomic<BOOL> bKeyboardAttached{0};  // the keyboard is attached
    static inline std::atomic<RegKey*> pRegKey{nullptr};   // g_regKey
};

// The virtual key of the last Windows key the macro recorder's low-level hook saw go down
// (VK_LWIN or VK_RWIN), 0 for none; its further key-downs are the key's auto-repeat. GUI
// thread.
extern UINT g_lastWinKeyDown;

// Private messages of the main window. Each carries its tag in wParam; the handler ignores
// a message with another tag and returns 0. WM_MAIN_CLOSEDLGS carries none.
constexpr UINT WM_MAIN_INIT = 0x4D4E;
constexpr UINT WM_MAIN_OPEN = 0x5350;
constexpr UINT WM_MAIN_KILL = 0x4D4B;
constexpr UINT WM_MAIN_LANG = 0x5041;
constexpr UINT WM_MAIN_PROFILE = 0x5452;
constexpr UINT WM_MAIN_CLOSEDLGS = 0x4753;

constexpr WPARAM MAIN_TAG_INIT = 0x494E4954;     // 'INIT'
constexpr WPARAM MAIN_TAG_OPEN = 0x4F50454E;     // 'OPEN'
constexpr WPARAM MAIN_TAG_KILL = 0x4C4C494B;     // the bytes K, I, L, L in memory order
constexpr WPARAM MAIN_TAG_LANG = 0x4C414E47;     // 'LANG'
constexpr WPARAM MAIN_TAG_PROFILE = 0x50524F46;  // 'PROF'

// True when wParam carries the tag that the message expects (always for WM_MAIN_CLOSEDLGS);
// false for a message that is not one of the above.
bool MainMessageTagMatches(UINT message, WPARAM wParam);

// The address of the main dialog's link button and of the About box's link, read from key
// "Link" of section "SCREEN" of Main.ini. UI thread.
extern std::u16string g_linkUrl;

// The program's named events: "%sMain_%02d" with numbers 1 to 212, auto-reset and not
// signalled. Nothing in the program sets or waits on them.
constexpr int kNamedEventCount = 212;
inline constexpr char16_t kNamedEventPrefix[] = u"Kelvrin_Event_";
// The prefix the events are made with: kNamedEventPrefix, which the program never changes.
// klavion-sim and the tests set a prefix of their own before the main dialog starts, so that
// their events are apart from those of other runs and of a klavion the user runs. UI thread.
extern std::u16string g_namedEventPrefix;
std::u16string NamedEventName(std::u16string_view prefix, int number);
// Creates the events with g_namedEventPrefix; returns how many could be created. UI thread.
int CreateNamedEvents();
// Closes every event (nothing happens for those already closed). UI thread.
void CloseNamedEvents();
// Removes the events of g_namedEventPrefix that no running process holds, left by an
// instance that was killed; only the holder of the single-instance lock does so, before
// CreateNamedEvents. UI thread.
void RemoveUnheldNamedEvents();
// Whether event number (1 to 212) is open.
bool IsNamedEventOpen(int number);
