#pragma once
// Helpers of the window-layer tests: a window that records what reaches it, and the pumping
// of the loop until a condition holds (tests/support).

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"
#include "tests/support/pump_until.h"

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct Seen {
    UINT msg;
    WPARAM w;
    LPARAM l;
    std::thread::id thread;
};

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg >= WM_USER || msg == WM_TIMER || msg == WM_COMMAND ||
            (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_KEYDOWN || msg == WM_KEYUP ||
            msg == WM_CHAR || msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE) {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(Seen{msg, w, l, std::this_thread::get_id()});
        }
        if (handler) {
            LRESULT r = 0;
            if (handler(msg, w, l, &r))
                return r;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    BOOL PreTranslateMessage(MSG* m) override { return preTranslate ? preTranslate(m) : FALSE; }
    std::vector<Seen> Of(UINT msg) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.msg == msg)
                out.push_back(s);
        return out;
    }
    std::mutex mutex;
    std::vector<Seen> seen;
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> handler;
    std::function<BOOL(MSG*)> preTranslate;
};

inline bool MakeTopLevel(CWnd& w, Rect r = Rect{100, 100, 300, 250}) {
    return w.CreateEx(0, u"test", WS_POPUP, r, nullptr, 0) != FALSE;
}
