// Windows on Qt widgets: the handle registry, the layer widget, input translation,
// dispatch, painting into retained back buffers, timers and cross-thread calls.
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <unordered_map>

namespace {

std::mutex g_registryMutex;
std::unordered_map<HWND, WindowRecord*> g_windows;
uintptr_t g_nextHandle = 0x10000;
std::atomic<bool> g_shutdown{false};
std::vector<std::shared_ptr<PendingCall>> g_guiPending;  // calls without a window

// The GUI thread's queue of posted messages, cross-thread calls and timer requests, in
// the order they were queued. Other threads never touch a Qt object: they append here
// under a lock and wake the GUI thread through an eventfd that a socket notifier watches,
// so nested loops (modal dialogs, message boxes) drain the queue as well.
struct QueuedWork {
    HWND target = nullptr;  // null: no window needed
    std::function<void()> fn;
};
std::mutex g_queueMutex;
std::deque<QueuedWork> g_queue;
std::atomic<int> g_wakeFd{-1};
std::atomic<bool> g_dispatcherReady{false};
std::thread::id g_guiThread;

void Wake() {
    const int fd = g_wakeFd.load();
    if (fd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

bool Enqueue(HWND target, std::function<void()> fn) {
    if (!g_dispatcherReady.load())
        return false;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.push_back(QueuedWork{target, std::move(fn)});
    }
    Wake();
    return true;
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

void SetUpDispatcher() {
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

thread_local std::vector<MSG> t_currentMessages;
thread_local int t_paintDepth = 0;

struct DragState {
    QPointer<QWidget> window;
    QPoint startCursor;
    QPoint startPos;
    bool active = false;
} g_drag;

PreTranslateHook g_hook;

// The hooks and the pre-translate walk alone; TRUE when nobody ate the message.
BOOL PumpMessageHooksOnly(MSG* msg) {
    if (g_hook && g_hook(msg))
        return FALSE;
    for (HWND h = msg->hwnd; h; h = GetParent(h)) {
        CWnd* o = CWnd::FromHandle(h);
        if (o && o->PreTranslateMessage(msg))
            return FALSE;
    }
    return TRUE;
}

void CancelAll(std::vector<std::shared_ptr<PendingCall>>& calls) {
    for (auto& c : calls)
        c->Cancel();
    calls.clear();
}

DWORD CurrentKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    DWORD f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

UINT QtKeyToVk(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return VK_NUMPAD0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VK_MENU;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Print:
            return VK_SNAPSHOT;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Super_L:
            return VK_LWIN;
        case Qt::Key_Super_R:
            return VK_RWIN;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_NumLock:
            return VK_NUMLOCK;
        case Qt::Key_ScrollLock:
            return VK_SCROLL;
        case Qt::Key_Asterisk:
            return keypad ? VK_MULTIPLY : '8';
        case Qt::Key_Plus:
            return keypad ? VK_ADD : VK_OEM_PLUS;
        case Qt::Key_Minus:
            return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
        case Qt::Key_Slash:
            return keypad ? VK_DIVIDE : VK_OEM_2;
        case Qt::Key_Period:
            return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
        case Qt::Key_Comma:
            return VK_OEM_COMMA;
        case Qt::Key_Semicolon:
            return VK_OEM_1;
        case Qt::Key_Equal:
            return VK_OEM_PLUS;
        case Qt::Key_QuoteLeft:
            return VK_OEM_3;
        case Qt::Key_BracketLeft:
            return VK_OEM_4;
        case Qt::Key_Backslash:
            return VK_OEM_5;
        case Qt::Key_BracketRight:
            return VK_OEM_6;
        case Qt::Key_Apostrophe:
            return VK_OEM_7;
        default:
            return 0;
    }
}

// Keystroke flags of lParam: repeat count 1, scan code in bits 16..23, the previous key
// state in bit 30 and the transition state in bit 31.
LPARAM KeyLParam(const QKeyEvent* e, bool down) {
    const quint32 native = e->nativeScanCode();
    uint32_t scan = (native >= 9 && native < 9 + 0x59) ? native - 8 : 0;
    uint32_t l = 1 | (scan << 16);
    if (down && e->isAutoRepeat())
        l |= 1u << 30;
    if (!down)
        l |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(l);
}

void ApplyShape(WindowRecord* rec) {
    if (!rec->widget)
        return;
    if (!rec->hasShape) {
        rec->widget->clearMask();
    } else if (rec->shape.isEmpty()) {
        // An empty shape shows nothing of the window; Qt reads an empty mask as "no mask",
        // so the mask is a pixel outside the window.
        rec->widget->setMask(QRegion(-1, -1, 1, 1));
    } else {
        rec->widget->setMask(rec->shape);
    }
}

// The window object for the message target; null when it is gone.
CWnd* ObjectOf(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second->object;
}

void FinishDrag() {
    if (g_drag.active && g_drag.window)
        g_drag.window->releaseMouse();
    g_drag = DragState{};
}

// Starts moving the top-level window of rec with the pointer, from where it is now.
void StartWindowDrag(WindowRecord* rec) {
    QWidget* top = rec->widget ? rec->widget->window() : nullptr;
    if (!top)
        return;
    if (QWindow* handle = top->windowHandle()) {
        if (handle->startSystemMove())
            return;
    }
    g_drag.window = top;
    g_drag.startCursor = QCursor::pos();
    g_drag.startPos = top->pos();
    g_drag.active = true;
}

class LayerWidget;

// Translates input events of layer widgets (and of Qt widgets inside windows) into
// queued messages and runs them through the pre-translate chain.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override;
    QEvent* lastForeign = nullptr;
};

InputFilter* g_filter = nullptr;

void EnsureApplicationHooks() {
    SetUpDispatcher();
    if (g_filter || !qApp)
        return;
    g_filter = new InputFilter;
    qApp->installEventFilter(g_filter);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { BeginPlatformShutdown(); });
}

class LayerWidget : public QWidget {
public:
    LayerWidget(WindowRecord* rec, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), rec_(rec) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoSystemBackground);
        if (!parent)
            setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~LayerWidget() override;
    void Detach() { rec_ = nullptr; }
    WindowRecord* Record() const { return rec_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    WindowRecord* rec_;
};

std::unordered_map<const QWidget*, WindowRecord*> g_widgetRecords;  // GUI thread

}  // namespace

// The queue is ready as soon as the application object exists.
Q_COREAPP_STARTUP_FUNCTION(SetUpDispatcher)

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

// ---- Registry ----------------------------------------------------------------------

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

CWnd* WindowOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = g_widgetRecords.find(w);
        if (it != g_widgetRecords.end())
            return it->second->object;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

static WindowRecord* RecordOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = g_widgetRecords.find(w);
        if (it != g_widgetRecords.end())
            return it->second;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool OnGuiThread() {
    if (g_dispatcherReady.load())
        return std::this_thread::get_id() == g_guiThread;
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// ---- Dispatch ----------------------------------------------------------------------

LRESULT DispatchToWindow(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        auto it = g_windows.find(hwnd);
        if (it == g_windows.end())
            return 0;
        proc = it->second->proc;
    }
    return proc ? proc(hwnd, msg, w, l) : StandardWindowProc(hwnd, msg, w, l);
}

LRESULT StandardWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    CWnd* object = ObjectOf(hwnd);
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

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return proc ? proc(hwnd, msg, w, l) : StandardWindowProc(hwnd, msg, w, l);
}

void SetPreTranslateHook(PreTranslateHook hook) {
    g_hook = std::move(hook);
}

BOOL PumpMessage(MSG* msg) {
    if (!PumpMessageHooksOnly(msg))
        return FALSE;
    DispatchToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

void PumpPendingMessages() {
    if (!qApp)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BeginPlatformShutdown() {
    g_shutdown.store(true);
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& [h, rec] : g_windows)
        CancelAll(rec->pending);
    CancelAll(g_guiPending);
}

bool IsPlatformShuttingDown() {
    return g_shutdown.load();
}

static MSG MakeMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = w;
    m.lParam = l;
    m.time = GetTickCount();
    const QPoint c = QCursor::pos();
    m.pt = Point{c.x(), c.y()};
    return m;
}

// Queues a call to the window's thread and waits for its result (0 when the window goes
// away or the program shuts down first).
static LRESULT CallAcross(HWND hwnd, std::function<LRESULT()> fn) {
    auto call = std::make_shared<PendingCall>();
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        auto it = g_windows.find(hwnd);
        if (it == g_windows.end() || g_shutdown.load())
            return 0;
        it->second->pending.push_back(call);
    }
    const bool queued = Enqueue(hwnd, [call, fn = std::move(fn)] {
        {
            std::lock_guard<std::mutex> g(call->mutex);
            if (call->cancelled)
                return;
        }
        call->Finish(fn());
    });
    const LRESULT r = queued ? call->Wait() : 0;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    if (it != g_windows.end()) {
        auto& p = it->second->pending;
        p.erase(std::remove(p.begin(), p.end(), call), p.end());
    }
    return r;
}

static bool OnWindowThread(HWND hwnd, bool* alive) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_windows.find(hwnd);
    *alive = it != g_windows.end();
    return *alive && it->second->thread == std::this_thread::get_id();
}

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
    return Enqueue(hwnd, std::move(fn)) ? TRUE : FALSE;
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
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_guiPending.push_back(call);
    }
    const bool queued = Enqueue(nullptr, [call, fn] {
        {
            std::lock_guard<std::mutex> g(call->mutex);
            if (call->cancelled)
                return;
        }
        call->Finish(fn());
    });
    const LRESULT r = queued ? call->Wait() : 0;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_guiPending.erase(std::remove(g_guiPending.begin(), g_guiPending.end(), call),
                       g_guiPending.end());
    return r;
}

void PostToGuiThread(std::function<void()> fn) {
    Enqueue(nullptr, std::move(fn));
}

// ---- Timers ------------------------------------------------------------------------

static void SetTimerNow(HWND hwnd, UINT_PTR id, UINT elapse) {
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

static void KillTimerNow(HWND hwnd, UINT_PTR id) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec)
        return;
    auto it = rec->timers.find(id);
    if (it == rec->timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    rec->timers.erase(it);
}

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
    return Enqueue(hwnd, [hwnd, id, elapse] { SetTimerNow(hwnd, id, elapse); }) ? id : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    bool alive = false;
    if (OnWindowThread(hwnd, &alive)) {
        WindowRecord* rec = FindWindowRecord(hwnd);
        if (rec->timers.find(id) == rec->timers.end())
            return FALSE;
        KillTimerNow(hwnd, id);
        return TRUE;
    }
    if (!alive)
        return FALSE;
    return Enqueue(hwnd, [hwnd, id] { KillTimerNow(hwnd, id); }) ? TRUE : FALSE;
}

BOOL TrackMouseEvent(HWND hwnd, DWORD flags, DWORD hoverMs) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec || !rec->widget)
        return FALSE;
    if (flags & TME_CANCEL) {
        rec->trackFlags &= ~(flags & (TME_HOVER | TME_LEAVE));
        if (rec->hoverTimer && !(rec->trackFlags & TME_HOVER))
            rec->hoverTimer->stop();
        return TRUE;
    }
    rec->trackFlags |= flags & (TME_HOVER | TME_LEAVE);
    if (flags & TME_HOVER) {
        if (!rec->hoverTimer) {
            rec->hoverTimer = new QTimer(rec->widget);
            rec->hoverTimer->setSingleShot(true);
            QObject::connect(rec->hoverTimer, &QTimer::timeout, rec->widget, [hwnd] {
                WindowRecord* r = FindWindowRecord(hwnd);
                if (!r || !(r->trackFlags & TME_HOVER))
                    return;
                r->trackFlags &= ~TME_HOVER;
                const QPoint p = r->widget->mapFromGlobal(QCursor::pos());
                MSG m = MakeMessage(hwnd, WM_MOUSEHOVER,
                                    CurrentKeyFlags(QApplication::mouseButtons(),
                                                    QApplication::keyboardModifiers()),
                                    MAKELPARAM(p.x(), p.y()));
                PumpMessage(&m);
            });
        }
        rec->hoverTimer->start(static_cast<int>(std::max<DWORD>(hoverMs, 1)));
    }
    // A leave request for a pointer that is already outside answers at once.
    if ((flags & TME_LEAVE) && !rec->widget->underMouse() && rec->widget->isVisible() &&
        !rec->widget->rect().contains(rec->widget->mapFromGlobal(QCursor::pos()))) {
        PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
        rec->trackFlags &= ~TME_LEAVE;
    }
    return TRUE;
}

Point GetCursorPos() {
    const QPoint p = QCursor::pos();
    return Point{p.x(), p.y()};
}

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
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}

// ---- Painting ----------------------------------------------------------------------

static void EnsureBuffer(WindowRecord* rec, QSize size) {
    size = size.expandedTo(QSize(1, 1));
    if (rec->buffer.size() == size)
        return;
    QImage next(size, QImage::Format_ARGB32_Premultiplied);
    next.fill(rec->child ? QColor(0, 0, 0, 0) : ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (!rec->buffer.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, rec->buffer);
    }
    rec->buffer = next;
}

void PaintIntoBackBuffer(WindowRecord* rec) {
    if (!rec || !rec->needsPaint || rec->destroying)
        return;
    const HWND hwnd = rec->hwnd;
    EnsureBuffer(rec, rec->widget->size());
    rec->needsPaint = false;
    ++t_paintDepth;
    if (rec->needsErase) {
        rec->needsErase = false;
        CClientDC dc(CWnd::FromHandle(hwnd));
        DispatchToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    if (FindWindowRecord(hwnd))
        DispatchToWindow(hwnd, WM_PAINT, 0, 0);
    --t_paintDepth;
}

namespace {

LayerWidget::~LayerWidget() {
    g_widgetRecords.erase(this);
    if (!rec_)
        return;
    // Qt destroyed the widget under a live window (its parent went first): the window ends
    // without its handlers.
    WindowRecord* rec = rec_;
    rec_ = nullptr;
    std::unique_ptr<WindowRecord> owned;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_windows.erase(rec->hwnd);
        CancelAll(rec->pending);
    }
    if (rec->object)
        rec->object->m_hWnd = nullptr;
    if (rec->autoDelete)
        delete rec->object;
    delete rec;
}

void LayerWidget::paintEvent(QPaintEvent*) {
    if (!rec_)
        return;
    WindowRecord* rec = rec_;
    if (rec->needsPaint || rec->buffer.size() != size()) {
        rec->needsPaint = true;
        PaintIntoBackBuffer(rec);
    }
    if (!rec_)
        return;
    QPainter p(this);
    if (!rec->child)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, rec->buffer);
}

bool LayerWidget::event(QEvent* e) {
    if (!rec_)
        return QWidget::event(e);
    const HWND hwnd = rec_->hwnd;
    switch (e->type()) {
        case QEvent::Resize: {
            EnsureBuffer(rec_, size());
            rec_->needsPaint = true;
            rec_->needsErase = true;
            DispatchToWindow(hwnd, WM_SIZE, 0, MAKELPARAM(width(), height()));
            return true;
        }
        case QEvent::Move: {
            QPoint p = rec_->child ? pos() : geometry().topLeft();
            DispatchToWindow(hwnd, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
            return QWidget::event(e);
        }
        case QEvent::Close: {
            e->ignore();
            DispatchToWindow(hwnd, WM_CLOSE, 0, 0);
            return true;
        }
        case QEvent::FocusIn:
            DispatchToWindow(hwnd, WM_SETFOCUS, 0, 0);
            return true;
        case QEvent::FocusOut:
            DispatchToWindow(hwnd, WM_KILLFOCUS, 0, 0);
            return true;
        case QEvent::Leave:
            if (rec_->trackFlags & TME_LEAVE) {
                rec_->trackFlags &= ~(TME_LEAVE | TME_HOVER);
                if (rec_->hoverTimer)
                    rec_->hoverTimer->stop();
                PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
            }
            return QWidget::event(e);
        case QEvent::Show:
            if (!rec_->child)
                DispatchToWindow(hwnd, WM_NCPAINT, 1, 0);
            return QWidget::event(e);
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (!rec_->child && isVisible())
                DispatchToWindow(hwnd, WM_NCPAINT, 1, 0);
            return QWidget::event(e);
        default:
            return QWidget::event(e);
    }
}

bool InputFilter::eventFilter(QObject* obj, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool wheel = type == QEvent::Wheel;
    if (!mouse && !key && !wheel)
        return false;
    if (!obj->isWidgetType()) {
        // Input from the window system reaches its window first: a new event, even where
        // the previous one's object stood.
        lastForeign = nullptr;
        return false;
    }
    auto* widget = static_cast<QWidget*>(obj);

    if (mouse && g_drag.active) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (type == QEvent::MouseMove && g_drag.window) {
            g_drag.window->move(g_drag.startPos + (me->globalPos() - g_drag.startCursor));
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            FinishDrag();
            return true;
        }
    }

    WindowRecord* rec = RecordOfWidget(widget);
    if (!rec)
        return false;
    const bool own = rec->widget == widget;
    // A Qt widget inside a window: the hooks may eat its input; it handles the rest. What
    // it ignores Qt hands on to the parents with the same event, which the hooks have seen
    // and the windows never get.
    if (e == lastForeign)
        return false;
    if (!own)
        lastForeign = e;
    const HWND hwnd = rec->hwnd;
    MSG m;
    m.hwnd = hwnd;
    m.time = GetTickCount();
    const QPoint cursor = QCursor::pos();
    m.pt = Point{cursor.x(), cursor.y()};

    if (mouse) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = rec->widget->mapFromGlobal(me->globalPos());
        m.wParam = CurrentKeyFlags(me->buttons(), me->modifiers());
        m.lParam = MAKELPARAM(p.x(), p.y());
        m.pt = Point{me->globalPos().x(), me->globalPos().y()};
        const Qt::MouseButton b = me->button();
        auto pick = [b](UINT left, UINT right, UINT middle) -> UINT {
            return b == Qt::LeftButton     ? left
                   : b == Qt::RightButton  ? right
                   : b == Qt::MiddleButton ? middle
                                           : 0;
        };
        switch (type) {
            case QEvent::MouseButtonPress:
                m.message = pick(WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
                break;
            case QEvent::MouseButtonRelease:
                m.message = pick(WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
                break;
            case QEvent::MouseButtonDblClick:
                m.message = pick(WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK);
                break;
            default:
                m.message = WM_MOUSEMOVE;
                if (rec->hoverTimer && (rec->trackFlags & TME_HOVER))
                    rec->hoverTimer->start();
                break;
        }
        if (m.message == 0)
            return own;
        if (own && !rec->widget->isEnabled())
            return true;  // disabled windows get no input
    } else if (wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        const int delta = we->angleDelta().y();
        if (delta == 0)
            return own;
        m.message = WM_MOUSEWHEEL;
        m.wParam = MAKEWPARAM(CurrentKeyFlags(we->buttons(), we->modifiers()),
                              static_cast<uint16_t>(delta));
        const QPoint g = we->globalPosition().toPoint();
        m.lParam = MAKELPARAM(g.x(), g.y());
    } else {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool down = type == QEvent::KeyPress;
        if (!down && ke->isAutoRepeat())
            return own;  // repeats are further key-downs only
        const UINT vk = QtKeyToVk(ke);
        const bool alt = (ke->modifiers() & Qt::AltModifier) || vk == VK_MENU;
        m.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        m.wParam = vk;
        m.lParam = KeyLParam(ke, down);
        if (!own)
            return !PumpMessageHooksOnly(&m);
        const bool dispatched = PumpMessage(&m);
        if (dispatched && down && m.message == WM_KEYDOWN && FindWindowRecord(hwnd)) {
            for (QChar c : ke->text()) {
                MSG ch = m;
                ch.message = WM_CHAR;
                ch.wParam = c.unicode();
                PumpMessage(&ch);
            }
        }
        return true;
    }
    if (!own)
        return !PumpMessageHooksOnly(&m);
    PumpMessage(&m);
    return true;
}

}  // namespace

// ---- CWnd --------------------------------------------------------------------------

static Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle) {
    Qt::WindowFlags f = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    if (!(style & WS_CAPTION))
        f |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

static void UpdateTopLevelFlags(WindowRecord* rec) {
    if (rec->child || !rec->widget)
        return;
    const Qt::WindowFlags f = TopLevelFlags(rec->style, rec->exStyle);
    if (rec->widget->windowFlags() == f)
        return;
    const bool visible = rec->widget->isVisible();
    const QPoint pos = rec->widget->pos();
    rec->widget->setWindowFlags(f);
    rec->widget->move(pos);
    ApplyShape(rec);
    if (visible)
        rec->widget->show();
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
        if (rec->object == this) {
            rec->autoDelete = false;
            DestroyWindow();
        }
    }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return ObjectOf(hwnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* text, DWORD style, const Rect& rect,
                    CWnd* parent, UINT id) {
    if (FindWindowRecord(m_hWnd) || !qApp || !OnGuiThread())
        return FALSE;
    EnsureApplicationHooks();
    const bool child = style & WS_CHILD;
    WindowRecord* parentRec = parent ? FindWindowRecord(parent->m_hWnd) : nullptr;
    if (child && !parentRec)
        return FALSE;
    auto* rec = new WindowRecord;
    rec->child = child;
    rec->style = style & ~WS_VISIBLE;
    rec->exStyle = exStyle;
    rec->id = id;
    rec->text = text ? text : u"";
    rec->proc = &StandardWindowProc;
    rec->object = this;
    rec->thread = std::this_thread::get_id();
    if (child) {
        rec->parent = parent->m_hWnd;
    } else if (parentRec) {
        CWnd* top = parent->GetTopLevelParent();
        rec->parent = top ? top->m_hWnd : parent->m_hWnd;
    }
    auto* widget = new LayerWidget(rec, child ? parentRec->widget : nullptr,
                                   child ? Qt::Widget : TopLevelFlags(style, exStyle));
    rec->widget = widget;
    g_widgetRecords[widget] = rec;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_nextHandle += 4;
        rec->hwnd = reinterpret_cast<HWND>(g_nextHandle);
        g_windows[rec->hwnd] = rec;
    }
    m_hWnd = rec->hwnd;
    if (child)
        parentRec->children.push_back(m_hWnd);
    widget->setGeometry(ToQRect(rect));
    EnsureBuffer(rec, widget->size());
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    if (!child)
        widget->setWindowTitle(ToQString(rec->text));
    const HWND hwnd = m_hWnd;
    PreSubclassWindow();
    if (!FindWindowRecord(hwnd))
        return FALSE;
    if (DispatchToWindow(hwnd, WM_CREATE, 0, 0) == -1) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    if (!FindWindowRecord(hwnd))
        return FALSE;
    if (style & WS_VISIBLE) {
        rec->style |= WS_VISIBLE;
        widget->show();
    } else if (child) {
        widget->hide();
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    if (rec->destroying)
        return TRUE;
    rec->destroying = true;
    const HWND hwnd = m_hWnd;
    if (g_drag.window == rec->widget)
        FinishDrag();
    DispatchToWindow(hwnd, WM_DESTROY, 0, 0);
    const std::vector<HWND> kids = rec->children;
    for (HWND k : kids)
        ::DestroyWindow(k);
    if (!rec->child) {
        // Windows owned by a top-level window end with it.
        std::vector<HWND> owned;
        {
            std::lock_guard<std::mutex> lock(g_registryMutex);
            for (auto& [h, r] : g_windows) {
                if (!r->child && r->parent == hwnd)
                    owned.push_back(h);
            }
        }
        for (HWND o : owned)
            ::DestroyWindow(o);
    }
    for (auto& [id, t] : rec->timers) {
        t->stop();
        t->deleteLater();
    }
    rec->timers.clear();
    rec->trackFlags = 0;
    DispatchToWindow(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_windows.erase(hwnd);
        CancelAll(rec->pending);
    }
    if (rec->child) {
        if (WindowRecord* p = FindWindowRecord(rec->parent)) {
            p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                              p->children.end());
        }
    }
    QWidget* widget = rec->widget;
    g_widgetRecords.erase(widget);
    if (auto* lw = dynamic_cast<LayerWidget*>(widget))
        lw->Detach();
    widget->hide();
    widget->deleteLater();
    CWnd* object = rec->object;
    const bool autoDelete = rec->autoDelete;
    delete rec;
    if (object) {
        object->m_hWnd = nullptr;
        object->PostNcDestroy();
        if (autoDelete)
            delete object;
    }
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (FindWindowRecord(m_hWnd))
        return FALSE;
    WindowRecord* rec = FindWindowRecord(hwnd);
    if (!rec)
        return FALSE;
    CWnd* old = rec->object;
    if (old == this)
        return TRUE;
    const bool oldAuto = rec->autoDelete;
    if (old)
        old->m_hWnd = nullptr;
    rec->object = this;
    rec->autoDelete = false;
    m_hWnd = hwnd;
    if (oldAuto)
        delete old;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent ? parent->GetDlgItem(id) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (WindowRecord* rec = FindWindowRecord(h)) {
        if (rec->object == this) {
            rec->object = nullptr;
            rec->autoDelete = false;
        }
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::IsWindow() const {
    return FindWindowRecord(m_hWnd) != nullptr;
}

CWnd* CWnd::GetParent() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? FromHandle(rec->parent) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    while (rec && rec->child)
        rec = FindWindowRecord(rec->parent);
    return rec ? rec->object : nullptr;
}

CWnd* CWnd::GetDlgItem(UINT id) const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return nullptr;
    for (HWND k : rec->children) {
        WindowRecord* kr = FindWindowRecord(k);
        if (kr && kr->id == id)
            return kr->object;
    }
    return nullptr;
}

UINT CWnd::GetDlgCtrlID() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->id : 0;
}

void CWnd::SetDlgCtrlID(UINT id) {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd))
        rec->id = id;
}

DWORD CWnd::GetStyle() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return 0;
    const bool visible = rec->child ? !rec->widget->isHidden() : rec->widget->isVisible();
    return (rec->style & ~WS_VISIBLE) | (visible ? WS_VISIBLE : 0);
}

DWORD CWnd::GetExStyle() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    const DWORD before = GetStyle();
    const DWORD after = (before & ~remove) | add;
    rec->style = after & ~WS_VISIBLE;
    if ((before ^ after) & WS_DISABLED)
        rec->widget->setEnabled(!(after & WS_DISABLED));
    if ((before ^ after) & WS_VISIBLE)
        ShowWindow((after & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if ((before ^ after) & WS_CAPTION)
        UpdateTopLevelFlags(rec);
    return (before != after) ? TRUE : FALSE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    const DWORD before = rec->exStyle;
    rec->exStyle = (before & ~remove) | add;
    UpdateTopLevelFlags(rec);
    return (before != rec->exStyle) ? TRUE : FALSE;
}

intptr_t CWnd::GetUserData() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->userData : 0;
}

void CWnd::SetUserData(intptr_t value) {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd))
        rec->userData = value;
}

void CWnd::GetClientRect(Rect* r) const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    *r = rec ? Rect{0, 0, rec->widget->width(), rec->widget->height()} : Rect{};
}

void CWnd::GetWindowRect(Rect* r) const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec) {
        *r = Rect{};
        return;
    }
    if (rec->child) {
        const QPoint p = rec->widget->mapToGlobal(QPoint(0, 0));
        *r = Rect{p.x(), p.y(), p.x() + rec->widget->width(), p.y() + rec->widget->height()};
    } else {
        *r = FromQRect(rec->widget->frameGeometry());
    }
}

void CWnd::ClientToScreen(Point* p) const {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
        const QPoint q = rec->widget->mapToGlobal(QPoint(p->x, p->y));
        *p = Point{q.x(), q.y()};
    }
}

void CWnd::ScreenToClient(Point* p) const {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
        const QPoint q = rec->widget->mapFromGlobal(QPoint(p->x, p->y));
        *p = Point{q.x(), q.y()};
    }
}

void CWnd::ClientToScreen(Rect* r) const {
    Point a{r->left, r->top};
    ClientToScreen(&a);
    *r = Rect{a.x, a.y, a.x + r->Width(), a.y + r->Height()};
}

void CWnd::ScreenToClient(Rect* r) const {
    Point a{r->left, r->top};
    ScreenToClient(&a);
    *r = Rect{a.x, a.y, a.x + r->Width(), a.y + r->Height()};
}

void CWnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    if (rec->child) {
        rec->widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    } else {
        rec->widget->move(x, y);
        rec->widget->resize(std::max(w, 0), std::max(h, 0));
    }
    if (repaint)
        Invalidate();
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    if (!(flags & SWP_NOMOVE))
        rec->widget->move(x, y);
    if (!(flags & SWP_NOSIZE))
        rec->widget->resize(std::max(w, 0), std::max(h, 0));
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            if (insertAfter == HWND_TOPMOST)
                rec->exStyle |= WS_EX_TOPMOST;
            else
                rec->exStyle &= ~WS_EX_TOPMOST;
            UpdateTopLevelFlags(rec);
        }
        rec->widget->raise();
    }
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CWnd::ShowWindow(int cmd) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    QWidget* w = rec->widget;
    const bool was = rec->child ? !w->isHidden() : w->isVisible();
    if (cmd == SW_HIDE) {
        w->hide();
        rec->style &= ~WS_VISIBLE;
        return was;
    }
    if (!was) {
        rec->needsPaint = true;
        rec->needsErase = true;
    }
    rec->style |= WS_VISIBLE;
    switch (cmd) {
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            w->showMinimized();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (rec->child)
                w->show();
            else
                w->showNormal();
            break;
        default:
            w->show();
            break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec && rec->widget->isVisible();
}

BOOL CWnd::IsIconic() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec && rec->widget->isMinimized();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return FALSE;
    const bool wasDisabled = rec->style & WS_DISABLED;
    if (enable)
        rec->style &= ~WS_DISABLED;
    else
        rec->style |= WS_DISABLED;
    rec->widget->setEnabled(enable != FALSE);
    if (wasDisabled == !enable)
        return wasDisabled;
    DispatchToWindow(m_hWnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec && !(rec->style & WS_DISABLED);
}

void CWnd::SetWindowText(const std::u16string& text) {
    if (!IsWindow())
        return;
    DispatchToWindow(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string CWnd::GetWindowText() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->text : std::u16string();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    rec->font = font ? font->GetSafeHandle() : nullptr;
    if (redraw)
        Invalidate();
}

HFONT CWnd::GetFontHandle() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->font : nullptr;
}

CWnd* CWnd::GetFocus() {
    return qApp ? WindowOfWidget(QApplication::focusWidget()) : nullptr;
}

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    if (WindowRecord* rec = FindWindowRecord(m_hWnd))
        rec->widget->setFocus(Qt::OtherFocusReason);
    return old;
}

void CWnd::SetForegroundWindow() {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
        rec->widget->window()->raise();
        rec->widget->window()->activateWindow();
    }
}

void CWnd::BringWindowToTop() {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd))
        rec->widget->raise();
}

void CWnd::Invalidate(BOOL erase) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    rec->needsPaint = true;
    if (erase)
        rec->needsErase = true;
    rec->widget->update();
}

void CWnd::UpdateWindow() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || !rec->needsPaint)
        return;
    PaintIntoBackBuffer(rec);
    if ((rec = FindWindowRecord(m_hWnd)) != nullptr && rec->widget->isVisible())
        rec->widget->update();
}

void CWnd::RedrawWindow() {
    Invalidate(TRUE);
    UpdateWindow();
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return 0;
    if (region) {
        QRegion* r = RegionOf(region);
        if (!r)
            return 0;
        rec->shape = *r;
        rec->hasShape = true;
        ::DeleteObject(region);
    } else {
        rec->shape = QRegion();
        rec->hasShape = false;
    }
    ApplyShape(rec);
    if (redraw)
        rec->widget->update();
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN dst) {
    WindowRecord* rec = FindWindowRecord(hwnd);
    QRegion* d = RegionOf(dst);
    if (!rec || !d || !rec->hasShape)
        return RGN_ERROR;
    *d = rec->shape;
    if (d->isEmpty())
        return NULLREGION;
    return d->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM w, LPARAM l) {
    return ::SendMessage(m_hWnd, msg, w, l);
}
BOOL CWnd::PostMessage(UINT msg, WPARAM w, LPARAM l) {
    return ::PostMessage(m_hWnd, msg, w, l);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    return ::SetTimer(m_hWnd, id, elapseMs);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

LRESULT CWnd::Default() {
    if (t_currentMessages.empty())
        return 0;
    const MSG m = t_currentMessages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

HBITMAP CWnd::CopyBackBuffer() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? AdoptImage(rec->buffer) : nullptr;
}

static Point PointOf(LPARAM l) {
    return Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_NCDESTROY:
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return OnEraseBkgnd(reinterpret_cast<CDC*>(w));
        case WM_NCPAINT:
            OnNcPaint();
            return 0;
        case WM_SIZE:
            OnSize(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_RBUTTONUP:
            OnRButtonUp(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_MOUSEHOVER:
            OnMouseHover(static_cast<UINT>(w), PointOf(l));
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return 0;
        case WM_MOUSEWHEEL:
            if (OnMouseWheel(LOWORD(w), static_cast<short>(HIWORD(w)), PointOf(l)))
                return 1;
            return DefWindowProc(msg, w, l);
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
            return 0;
        case WM_KEYUP:
            OnKeyUp(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
            return 0;
        case WM_CHAR:
            OnChar(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
            return 0;
        case WM_SETFOCUS:
            OnSetFocus(FromHandle(reinterpret_cast<HWND>(w)));
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus(FromHandle(reinterpret_cast<HWND>(w)));
            return 0;
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(w));
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(w & 0xFFF0), l);
            return 0;
        case WM_COMMAND:
            if (OnCommand(w, l))
                return 0;
            return DefWindowProc(msg, w, l);
        default:
            return DefWindowProc(msg, w, l);
    }
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return 0;
    switch (msg) {
        case WM_NCLBUTTONDOWN:
            if (w == HTCAPTION)
                StartWindowDrag(rec);
            return 0;
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_SYSCOMMAND:
            switch (w & 0xFFF0) {
                case SC_MINIMIZE:
                    ShowWindow(SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(SW_RESTORE);
                    break;
                case SC_CLOSE:
                    PostMessage(WM_CLOSE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ERASEBKGND:
            if (!rec->child && w) {
                Rect rc;
                GetClientRect(&rc);
                reinterpret_cast<CDC*>(w)->FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
            }
            return 1;
        case WM_MOUSEWHEEL:
            return rec->child ? ::SendMessage(rec->parent, msg, w, l) : 0;
        case WM_SETTEXT:
            rec->text = l ? reinterpret_cast<const char16_t*>(l) : u"";
            if (!rec->child)
                rec->widget->setWindowTitle(ToQString(rec->text));
            return 1;
        default:
            return 0;
    }
}

void CWnd::OnPaint() {
    CPaintDC dc(this);
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}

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

BOOL ShowWindow(HWND hwnd, int cmd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->ShowWindow(cmd) : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->IsWindowVisible() : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->DestroyWindow() : FALSE;
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<int>(s.size()));
}

std::u16string FromQString(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<size_t>(s.size()));
}
