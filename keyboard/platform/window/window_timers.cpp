// Window timers: QTimers owned by the window's widget that fire WM_TIMER through the
// message loop's pre-translate chain. Set and killed from any thread.
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QTimer>

#include <algorithm>

namespace {

void SetTimerNow(HWND hwnd, UINT_PTR id, UINT elapse) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec || rec->destroying)
        return;
    auto it = rec->timers.find(id);
    QTimer* t = nullptr;
    if (it != rec->timers.end()) {
        t = it->second;
    } else {
        t = new QTimer(rec->widget);
        rec->timers[id] = t;
        QObject::connect(t, &QTimer::timeout, t, [hwnd, id] {
            MSG m = MakeMessage(hwnd, WM_TIMER, id, 0);
            PumpMessage(&m);
        });
    }
    t->start(static_cast<int>(elapse));
}

// A killed timer is stopped and kept for the next SetTimer of its id: a timer that a handler
// kills and sets again on every tick then costs no object and no deferred delete.
void KillTimerNow(HWND hwnd, UINT_PTR id) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec)
        return;
    auto it = rec->timers.find(id);
    if (it != rec->timers.end())
        it->second->stop();
}

bool TimerIsSet(WindowRecord* rec, UINT_PTR id) {
    auto it = rec->timers.find(id);
    return it != rec->timers.end() && it->second->isActive();
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    if (id == 0)
        return 0;
    const UINT elapse = std::max<UINT>(elapseMs, 10);
    bool alive = false;
    if (OnWindowThread(hwnd, &alive)) {
        SetTimerNow(hwnd, id, elapse);
        return id;
    }
    if (!alive)
        return 0;
    return EnqueueForGuiThread(hwnd, [hwnd, id, elapse] { SetTimerNow(hwnd, id, elapse); }) ? id
                                                                                            : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    bool alive = false;
    if (OnWindowThread(hwnd, &alive)) {
        WindowRecord* rec = FindWindowRecord(hwnd);
        if (!rec || !TimerIsSet(rec, id))
            return FALSE;
        KillTimerNow(hwnd, id);
        return TRUE;
    }
    if (!alive)
        return FALSE;
    // Whether the id was set is known only on the window's thread, after every SetTimer
    // queued before: the call waits for it there, as a send does.
    return static_cast<BOOL>(RunOnWindowThread(hwnd, [hwnd, id]() -> LRESULT {
        WindowRecord* rec = FindWindowRecord(hwnd);
        if (!rec || !TimerIsSet(rec, id))
            return FALSE;
        KillTimerNow(hwnd, id);
        return TRUE;
    }));
}

void StopWindowTimers(WindowRecord* rec) {
    for (auto& [id, t] : rec->timers) {
        t->stop();
        t->deleteLater();
    }
    rec->timers.clear();
}
