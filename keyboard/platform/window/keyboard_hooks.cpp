#include "keyboard/platform/window/keyboard_hooks.h"

#include "keyboard/platform/window/key_tables.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct HookEntry {
    uintptr_t id;  // the handle's value; never given twice
    int type;
    HOOKPROC proc;
};

// A hook procedure running now: the chain and the hook, innermost last.
struct RunningHook {
    int type;
    uintptr_t id;
};

std::vector<HookEntry> g_hooks;  // oldest first
std::vector<RunningHook> g_running;
uintptr_t g_nextId = 1;

constexpr uintptr_t kAboveEveryHook = std::numeric_limits<uintptr_t>::max();

bool IsKeyboardHookType(int type) {
    return type == WH_KEYBOARD || type == WH_KEYBOARD_LL;
}

// Calls the newest hook of the chain that is older than `below`; 0 when there is none.
LRESULT CallHookBelow(int type, uintptr_t below, int code, WPARAM w, LPARAM l) {
    for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it) {
        if (it->type != type || it->id >= below)
            continue;
        const RunningHook running{type, it->id};
        const HOOKPROC proc = it->proc;
        g_running.push_back(running);
        const LRESULT r = proc(code, w, l);
        g_running.pop_back();
        return r;
    }
    return 0;
}

// While a low-level hook is installed and a window of the program has the focus, the program
// holds the keyboard (on X an active grab, which comes before a window manager's passive ones):
// the keys the desktop binds reach the hooks instead of acting on the desktop. It is given back
// as soon as the last low-level hook goes or the focus leaves the program's windows; X gives it
// back when the program ends, however it ends.
QPointer<QWindow> g_grabbed;

// again: also when the focus came back to the grabbing window, whose grab a popup of Qt's
// (which takes the keyboard itself while open) may have ended.
void UpdateKeyboardGrab(bool again = false) {
    const bool lowLevel = std::any_of(g_hooks.begin(), g_hooks.end(),
                                      [](const HookEntry& h) { return h.type == WH_KEYBOARD_LL; });
    QWindow* wanted = lowLevel && qApp ? QGuiApplication::focusWindow() : nullptr;
    if (g_grabbed == wanted && !(again && wanted))
        return;
    if (g_grabbed)
        g_grabbed->setKeyboardGrabEnabled(false);
    g_grabbed = nullptr;
    if (wanted && wanted->setKeyboardGrabEnabled(true))
        g_grabbed = wanted;
}

void FollowFocusForTheGrab() {
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qApp,
                     [](QWindow*) { UpdateKeyboardGrab(true); });
}

}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (!IsKeyboardHookType(idHook) || !proc || !OnGuiThread())
        return nullptr;
    if (idHook == WH_KEYBOARD_LL && threadId != 0)
        return nullptr;
    const uintptr_t id = g_nextId++;
    g_hooks.push_back(HookEntry{id, idHook, proc});
    FollowFocusForTheGrab();
    UpdateKeyboardGrab();
    return reinterpret_cast<HHOOK>(id);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    const auto id = reinterpret_cast<uintptr_t>(hook);
    for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it) {
        if (it->id == id) {
            g_hooks.erase(it);
            UpdateKeyboardGrab();
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
    if (g_running.empty())
        return 0;
    const RunningHook current = g_running.back();
    return CallHookBelow(current.type, current.id, code, wParam, lParam);
}

bool RunKeyboardHooks(const KeyStroke& stroke) {
    if (g_hooks.empty())
        return false;
    KBDLLHOOKSTRUCT record;
    record.vkCode = stroke.sidedVirtualKey;
    record.scanCode = stroke.scanCode;
    record.flags = (stroke.extended ? LLKHF_EXTENDED : 0) | (stroke.alt ? LLKHF_ALTDOWN : 0) |
                   (stroke.down ? 0 : LLKHF_UP);
    record.time = GetTickCount();
    record.dwExtraInfo = 0;
    if (CallHookBelow(WH_KEYBOARD_LL, kAboveEveryHook, HC_ACTION, stroke.message,
                      reinterpret_cast<LPARAM>(&record)) != 0)
        return true;
    return CallHookBelow(WH_KEYBOARD, kAboveEveryHook, HC_ACTION, stroke.virtualKey,
                         stroke.flags) != 0;
}

int KeyboardHookCount(int idHook) {
    int n = 0;
    for (const HookEntry& h : g_hooks)
        n += h.type == idHook ? 1 : 0;
    return n;
}
