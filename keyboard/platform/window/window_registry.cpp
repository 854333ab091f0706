// The handle registry: window handles and widgets to their records, the window-procedure
// chain, and the calls blocked on each window. Handles grow from one counter and are never
// given out twice, so a stale handle finds nothing.
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::mutex g_registryMutex;
std::unordered_map<HWND, WindowRecord*> g_windows;
uintptr_t g_nextHandle = 0x10000;
std::unordered_map<const QWidget*, WindowRecord*> g_widgetRecords;  // GUI thread

}  // namespace

HWND RegisterWindowRecord(WindowRecord* rec) {
    g_widgetRecords[rec->widget] = rec;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_nextHandle += 4;
    rec->hwnd = reinterpret_cast<HWND>(g_nextHandle);
    g_windows[rec->hwnd] = rec;
    return rec->hwnd;
}

void UnregisterWindowRecord(WindowRecord* rec) {
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_windows.erase(rec->hwnd);
        CancelAll(rec->pending);
    }
    g_widgetRecords.erase(rec->widget);
}

WindowRecord* FindWindowRecord(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second;
}

QWidget* WidgetOf(HWND hwnd) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    return rec ? rec->widget : nullptr;
}

WindowRecord* RecordOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = g_widgetRecords.find(w);
        if (it != g_widgetRecords.end())
            return it->second;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

CWnd* WindowOfWidget(const QWidget* widget) {
    WindowRecord* rec = RecordOfWidget(widget);
    return rec ? rec->object : nullptr;
}

CWnd* FindWindowObject(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second->object;
}

std::vector<HWND> OwnedTopLevelWindows(HWND owner) {
    std::vector<HWND> owned;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& [h, r] : g_windows) {
        if (!r->child && r->parent == owner)
            owned.push_back(h);
    }
    return owned;
}

std::vector<HWND> AllTopLevelWindows() {
    std::vector<HWND> windows;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& [h, r] : g_windows) {
        if (!r->child)
            windows.push_back(h);
    }
    return windows;
}

bool OnWindowThread(HWND hwnd, bool* alive) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    *alive = it != g_windows.end();
    return *alive && it->second->thread == std::this_thread::get_id();
}

bool AttachPendingCall(HWND hwnd, const std::shared_ptr<PendingCall>& call) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    if (it == g_windows.end() || IsPlatformShuttingDown())
        return false;
    it->second->pending.push_back(call);
    return true;
}

void DetachPendingCall(HWND hwnd, const std::shared_ptr<PendingCall>& call) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    if (it != g_windows.end()) {
        auto& p = it->second->pending;
        p.erase(std::remove(p.begin(), p.end(), call), p.end());
    }
}

size_t PendingCallCount(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? 0 : it->second->pending.size();
}

void CancelWindowCalls() {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& [h, rec] : g_windows)
        CancelAll(rec->pending);
}

// ---- Window procedures -----------------------------------------------------------------

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    if (it == g_windows.end())
        return nullptr;
    WNDPROC old = it->second->proc;
    it->second->proc = proc ? proc : &StandardWindowProc;
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second->proc;
}

// ---- Handle queries --------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) {
    return FindWindowRecord(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    return rec ? rec->parent : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    for (WindowRecord* rec = FindWindowRecord(hwnd); rec && rec->child;
         rec = FindWindowRecord(rec->parent)) {
        if (rec->parent == parent)
            return TRUE;
    }
    return FALSE;
}
