#pragma once
// Window subclassing by chained hooks: any number of hook objects sit on one window,
// newest first, behind one shared window procedure; each hands a message on to the next
// one and the oldest to the procedure the window had before. A process-wide map gives a
// window's newest hook. A window's end (WM_NCDESTROY) unhooks them all before the window
// itself handles it. GUI thread only; the map has no lock.

#include "keyboard/platform/window/window.h"

#include <unordered_map>

class CSubclassWnd {
public:
    CSubclassWnd() = default;
    // Unhooks when hooking.
    virtual ~CSubclassWnd();
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // Hooks the window as its newest hook, or unhooks this object when given null. An
    // object that hooks a window unhooks it first. Always TRUE.
    BOOL AttachHook(HWND window);
    // Hands the message to the next hook, else to the procedure the window had before its
    // first hook.
    virtual LRESULT HookProc(UINT msg, WPARAM w, LPARAM l);

    HWND GetHookedWindow() const { return m_hWnd; }
    BOOL IsHooked() const { return m_hWnd != nullptr; }

private:
    friend LRESULT SubclassWndProc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
    CSubclassWnd* m_pNext = nullptr;
};

// Window handle -> newest hook of that window; one per process, made on first use.
class CSubclassWndMap {
public:
    static CSubclassWndMap& Instance();
    CSubclassWnd* Lookup(HWND window) const;
    void SetAt(HWND window, CSubclassWnd* hook);
    void RemoveKey(HWND window);

private:
    std::unordered_map<HWND, CSubclassWnd*> map_;
};

// The window procedure of every hooked window. It keeps the record of the current message
// and sets it to this message while the hooks run (CWnd::Default() inside them handles
// this message), and restores it after.
LRESULT SubclassWndProc(HWND window, UINT msg, WPARAM w, LPARAM l);
