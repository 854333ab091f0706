// The GUI thread's queue and the calls that cross into it: SendMessage and PostMessage
// from any thread, calls run on a window's thread, and the shutdown that releases them.
//
// The queue holds posted messages, cross-thread calls and timer requests in the order they
// were queued. Other threads never touch a Qt object: they append here under a lock and
// wake the GUI thread through an eventfd that a socket notifier watches, so nested loops
// (modal dialogs, message boxes) drain the queue as well.
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

struct QueuedWork {
    HWND target = nullptr;  // null: no window needed
    std::function<void()> fn;
};
std::mutex g_queueMutex;
std::deque<QueuedWork> g_queue;
std::atomic<int> g_wakeFd{-1};
std::atomic<bool> g_dispatcherReady{false};
std::thread::id g_guiThread;

std::atomic<bool> g_shutdown{false};
std::mutex g_guiPendingMutex;
std::vector<std::shared_ptr<PendingCall>> g_guiPending;  // calls without a window

void Wake() {
    const int fd = g_wakeFd.load();
    if (fd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void DrainQueue() {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(g_wakeFd.load(), &count, sizeof count);
    for (;;) {
        QueuedWork work;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            if (g_queue.empty())
                break;
            work = std::move(g_queue.front());
            g_queue.pop_front();
            more = !g_queue.empty();
        }
        if (more)
            Wake();  // a nested loop inside this item goes on with the rest
        if (!work.target || FindWindowRecord(work.target))
            work.fn();
    }
}

// Queues fn for the window's thread and waits for its result (0 when the window goes away
// or the program shuts down first).
LRESULT CallAcross(HWND hwnd, std::function<LRESULT()> fn) {
    auto call = std::make_shared<PendingCall>();
    if (!AttachPendingCall(hwnd, call))
        return 0;
    const bool queued = EnqueueForGuiThread(hwnd, [call, fn = std::move(fn)] {
        {
            std::lock_guard<std::mutex> g(call->mutex);
            if (call->cancelled)
                return;
        }
        call->Finish(fn());
    });
    const LRESULT r = queued ? call->Wait() : 0;
    DetachPendingCall(hwnd, call);
    return r;
}

}  // namespace

// The queue is ready as soon as the application object exists.
Q_COREAPP_STARTUP_FUNCTION(SetUpGuiQueue)

void SetUpGuiQueue() {
    if (g_dispatcherReady.load() || !QCoreApplication::instance())
        return;
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return;
    g_guiThread = std::this_thread::get_id();
    g_wakeFd.store(fd);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { DrainQueue(); });
    g_dispatcherReady.store(true);
}

bool EnqueueForGuiThread(HWND target, std::function<void()> fn) {
    if (!g_dispatcherReady.load())
        return false;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.push_back(QueuedWork{target, std::move(fn)});
    }
    Wake();
    return true;
}

bool OnGuiThread() {
    if (g_dispatcherReady.load())
        return std::this_thread::get_id() == g_guiThread;
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// ---- Pending calls ---------------------------------------------------------------------

void PendingCall::Finish(LRESULT r) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (cancelled || done)
            return;
        result = r;
        done = true;
    }
    cv.notify_all();
}

void PendingCall::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (done)
            return;
        cancelled = true;
    }
    cv.notify_all();
}

LRESULT PendingCall::Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!done && !cancelled) {
        cv.wait_for(lock, std::chrono::milliseconds(50));
        if (g_shutdown.load())
            cancelled = !done;
    }
    return done ? result : 0;
}

void CancelAll(std::vector<std::shared_ptr<PendingCall>>& calls) {
    for (auto& c : calls)
        c->Cancel();
    calls.clear();
}

void BeginPlatformShutdown() {
    g_shutdown.store(true);
    CancelWindowCalls();
    std::lock_guard<std::mutex> lock(g_guiPendingMutex);
    CancelAll(g_guiPending);
}

bool IsPlatformShuttingDown() {
    return g_shutdown.load();
}

// ---- Cross-thread calls ----------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    bool alive = false;
    if (OnWindowThread(hwnd, &alive))
        return DispatchToWindow(hwnd, msg, w, l);
    if (!alive)
        return 0;
    return CallAcross(hwnd, [hwnd, msg, w, l] { return DispatchToWindow(hwnd, msg, w, l); });
}

LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& fn) {
    bool alive = false;
    if (OnWindowThread(hwnd, &alive))
        return fn();
    if (!alive)
        return 0;
    return CallAcross(hwnd, fn);
}

BOOL PostToWindowThread(HWND hwnd, std::function<void()> fn) {
    if (!FindWindowRecord(hwnd))
        return FALSE;
    return EnqueueForGuiThread(hwnd, std::move(fn)) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return PostToWindowThread(hwnd, [hwnd, msg, w, l] {
        MSG m = MakeMessage(hwnd, msg, w, l);
        PumpMessage(&m);
    });
}

LRESULT RunOnGuiThread(const std::function<LRESULT()>& fn) {
    if (!QCoreApplication::instance())
        return 0;
    if (OnGuiThread())
        return fn();
    if (g_shutdown.load())
        return 0;
    auto call = std::make_shared<PendingCall>();
    {
        std::lock_guard<std::mutex> lock(g_guiPendingMutex);
        g_guiPending.push_back(call);
    }
    const bool queued = EnqueueForGuiThread(nullptr, [call, fn] {
        {
            std::lock_guard<std::mutex> g(call->mutex);
            if (call->cancelled)
                return;
        }
        call->Finish(fn());
    });
    const LRESULT r = queued ? call->Wait() : 0;
    std::lock_guard<std::mutex> lock(g_guiPendingMutex);
    g_guiPending.erase(std::remove(g_guiPending.begin(), g_guiPending.end(), call),
                       g_guiPending.end());
    return r;
}

void PostToGuiThread(std::function<void()> fn) {
    EnqueueForGuiThread(nullptr, std::move(fn));
}
