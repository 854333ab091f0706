// Dispatch of messages: the window procedures, the pre-translate hook and walk, the
// message being handled now, and message numbers and times.
#include "keyboard/platform/window/current_message.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace {

thread_local std::vector<MSG> t_currentMessages;
PreTranslateHook g_hook;
std::atomic<bool> g_testClock{false};
std::atomic<DWORD> g_testTickCount{0};

}  // namespace

LRESULT DispatchToWindow(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    const WNDPROC proc = GetWindowProc(hwnd);
    return proc ? proc(hwnd, msg, w, l) : 0;
}

LRESULT StandardWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    CWnd* object = FindWindowObject(hwnd);
    if (!object)
        return 0;
    MSG current;
    current.hwnd = hwnd;
    current.message = msg;
    current.wParam = w;
    current.lParam = l;
    t_currentMessages.push_back(current);
    LRESULT r = object->WindowProc(msg, w, l);
    t_currentMessages.pop_back();
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return proc ? proc(hwnd, msg, w, l) : StandardWindowProc(hwnd, msg, w, l);
}

const MSG* CurrentMessage() {
    return t_currentMessages.empty() ? nullptr : &t_currentMessages.back();
}

MSG MakeMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = w;
    m.lParam = l;
    m.time = GetTickCount();
    m.pt = LastPointerPos();
    return m;
}

// ---- The message loop's side -----------------------------------------------------------

void SetPreTranslateHook(PreTranslateHook hook) {
    g_hook = std::move(hook);
}

BOOL PumpMessageHooksOnly(MSG* msg) {
    NoteKeyMessage(*msg);
    NoteQueuedMessage(*msg);
    if (g_hook && g_hook(msg))
        return FALSE;
    for (HWND h = msg->hwnd; h; h = GetParent(h)) {
        CWnd* o = CWnd::FromHandle(h);
        if (o && o->PreTranslateMessage(msg))
            return FALSE;
    }
    return TRUE;
}

BOOL PumpMessage(MSG* msg) {
    if (!PumpMessageHooksOnly(msg))
        return FALSE;
    DispatchToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

// ---- Numbers and times -----------------------------------------------------------------

UINT RegisterWindowMessage(const char16_t* name) {
    static std::mutex m;
    static std::map<std::u16string, UINT> names;
    std::lock_guard<std::mutex> lock(m);
    std::u16string key = name ? name : u"";
    std::transform(key.begin(), key.end(), key.begin(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    });
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    const UINT id = 0xC000 + static_cast<UINT>(names.size());
    names[key] = id;
    return id;
}

DWORD GetTickCount() {
    if (g_testClock.load())
        return g_testTickCount.load();
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}

void SetTestTickCount(DWORD ms) {
    g_testTickCount.store(ms);
    g_testClock.store(true);
}

void EndTestTickCount() {
    g_testClock.store(false);
}

// ---- The current-message record --------------------------------------------------------

const MSG* GetCurrentMessage() {
    return CurrentMessage();
}

CurrentMessageScope::CurrentMessageScope(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    MSG current = t_currentMessages.empty() ? MSG{} : t_currentMessages.back();
    current.hwnd = hwnd;
    current.message = msg;
    current.wParam = w;
    current.lParam = l;
    t_currentMessages.push_back(current);
}

CurrentMessageScope::~CurrentMessageScope() {
    t_currentMessages.pop_back();
}
