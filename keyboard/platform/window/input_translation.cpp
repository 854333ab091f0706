// Input into messages: Qt's mouse, wheel and key events of layer widgets (and of Qt
// widgets inside windows) become queued messages that pass the pre-translate chain; key
// events pass the keyboard hooks first; mouse tracking (hover and leave) and moving a window
// with the pointer.
#include "keyboard/platform/window/keyboard_hooks.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

DWORD MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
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

UINT MouseMessage(QEvent::Type type, Qt::MouseButton b) {
    const int i = b == Qt::LeftButton     ? 0
                  : b == Qt::RightButton  ? 1
                  : b == Qt::MiddleButton ? 2
                                          : -1;
    if (type == QEvent::MouseMove)
        return WM_MOUSEMOVE;
    if (i < 0)
        return 0;
    static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    switch (type) {
        case QEvent::MouseButtonPress:
            return down[i];
        case QEvent::MouseButtonRelease:
            return up[i];
        case QEvent::MouseButtonDblClick:
            return dbl[i];
        default:
            return 0;
    }
}

namespace {

struct DragState {
    QPointer<QWidget> window;
    QPoint startCursor;
    QPoint startPos;
    bool active = false;
} g_drag;

// Qt hands a key event that a widget ignores on to the widget's parents, as the same event.
// A new delivery tells itself apart: every event sent through Qt's event functions is
// announced here before any filter sees it; an event handed straight to QApplication::notify
// (as QTest does) is new unless it goes on to the parent of the widget that had it last.
struct KeyDelivery {
    QEvent* announced = nullptr;   // the key event Qt has just begun to deliver
    QEvent* last = nullptr;        // the key event the hooks saw last
    QPointer<QWidget> lastWidget;  // and the widget that had it last
};
thread_local KeyDelivery t_keys;

bool AnnounceDelivery(void** data) {
    auto* event = static_cast<QEvent*>(data[1]);
    if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        t_keys.announced = event;
    return false;
}

// True for a key event's first delivery, false for its passing on to a parent.
bool IsNewKeyDelivery(QWidget* widget, QEvent* e) {
    KeyDelivery& d = t_keys;
    const bool passedOn =
        e != d.announced && e == d.last && d.lastWidget && d.lastWidget->parentWidget() == widget;
    if (e == d.announced)
        d.announced = nullptr;
    d.last = e;
    d.lastWidget = widget;
    return !passedOn;
}

void FinishDrag() {
    if (g_drag.active && g_drag.window)
        g_drag.window->releaseMouse();
    g_drag = DragState{};
}

// Translates input events of layer widgets (and of Qt widgets inside windows) into
// queued messages and runs them through the pre-translate chain.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override;
    QEvent* lastForeign = nullptr;
};

InputFilter* g_filter = nullptr;

// Keeps the pointer position that input events carry. Where the pointer leaves a window of
// ours no event says where it went: that once, the X server is asked.
void NotePointerOf(QObject* obj, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(e)->globalPos();
            NoteLastPointerPos(Point{p.x(), p.y()});
            break;
        }
        case QEvent::Wheel: {
            const QPoint p = static_cast<QWheelEvent*>(e)->globalPosition().toPoint();
            NoteLastPointerPos(Point{p.x(), p.y()});
            break;
        }
        case QEvent::Enter:
            if (auto* enter = dynamic_cast<QEnterEvent*>(e))
                NoteLastPointerPos(Point{enter->globalPos().x(), enter->globalPos().y()});
            break;
        case QEvent::Leave:
            if (obj->isWindowType()) {
                const QPoint p = QCursor::pos();
                NoteLastPointerPos(Point{p.x(), p.y()});
            }
            break;
        default:
            break;
    }
}

// A key event: the keyboard hooks, then the key message through the pre-translate chain and
// to the window (with WM_HELP for F1 and WM_CHAR for the text), or for a Qt widget inside a
// window through the chain alone. Widgets outside the windows get their keys after the hooks.
bool FilterKey(QWidget* widget, QKeyEvent* ke) {
    if (!IsNewKeyDelivery(widget, ke))
        return false;
    WindowRecord* rec = RecordOfWidget(widget);
    const bool own = rec && rec->widget == widget;
    const bool down = ke->type() == QEvent::KeyPress;
    if (!down && ke->isAutoRepeat())
        return own;  // repeats are further key-downs only
    const KeyStroke stroke = KeyStrokeOfQtEvent(ke, down);
    if (down && stroke.releaseOnly)
        return own;  // the platform reports only their release
    if (RunKeyboardHooks(stroke))
        return true;
    if (!rec)
        return false;
    const HWND hwnd = rec->hwnd;
    MSG m;
    m.hwnd = hwnd;
    m.time = GetTickCount();
    m.pt = LastPointerPos();
    m.message = stroke.message;
    m.wParam = stroke.virtualKey;
    m.lParam = stroke.flags;
    if (!own)
        return !PumpMessageHooksOnly(&m);
    const bool dispatched = PumpMessage(&m);
    if (dispatched && m.message == WM_KEYDOWN && stroke.virtualKey == VK_F1 &&
        FindWindowRecord(hwnd))
        SendHelpForKey(hwnd);
    if (dispatched && m.message == WM_KEYDOWN && FindWindowRecord(hwnd)) {
        for (QChar c : ke->text()) {
            MSG ch = m;
            ch.message = WM_CHAR;
            ch.wParam = c.unicode();
            PumpMessage(&ch);
        }
    }
    return true;
}

bool InputFilter::eventFilter(QObject* obj, QEvent* e) {
    NotePointerOf(obj, e);
    const QEvent::Type type = e->type();
    if (type == QEvent::ShortcutOverride) {
        // While a keyboard hook is installed a key goes to the hooks as a key press, never
        // to a shortcut (a button's mnemonic) before them.
        if (KeyboardHookCount(WH_KEYBOARD) + KeyboardHookCount(WH_KEYBOARD_LL) == 0)
            return false;
        e->accept();
        return true;
    }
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
    if (key)
        return FilterKey(widget, static_cast<QKeyEvent*>(e));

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
    // A Qt widget inside a window: the pre-translate hooks may eat its input; it handles the
    // rest. What it ignores Qt hands on to the parents with the same event, which the hooks
    // have seen and the windows never get.
    if (e == lastForeign)
        return false;
    if (!own)
        lastForeign = e;
    const HWND hwnd = rec->hwnd;
    MSG m;
    m.hwnd = hwnd;
    m.time = GetTickCount();
    m.pt = LastPointerPos();

    if (mouse) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = rec->widget->mapFromGlobal(me->globalPos());
        m.wParam = MouseKeyFlags(me->buttons(), me->modifiers());
        m.lParam = MAKELPARAM(p.x(), p.y());
        m.pt = Point{me->globalPos().x(), me->globalPos().y()};
        m.message = MouseMessage(type, me->button());
        if (m.message == WM_MOUSEMOVE && rec->hoverTimer && (rec->trackFlags & TME_HOVER))
            rec->hoverTimer->start();
        if (m.message == 0)
            return own;
        if (own && !rec->widget->isEnabled())
            return true;  // disabled windows get no input
        const bool asksCursor = m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN ||
                                m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN;
        if (own && asksCursor) {
            AskForCursor(hwnd, m.message);
            if (!FindWindowRecord(hwnd))
                return true;
        }
    } else {
        auto* we = static_cast<QWheelEvent*>(e);
        const int delta = we->angleDelta().y();
        if (delta == 0)
            return own;
        m.message = WM_MOUSEWHEEL;
        m.wParam =
            MAKEWPARAM(MouseKeyFlags(we->buttons(), we->modifiers()), static_cast<uint16_t>(delta));
        const QPoint g = we->globalPosition().toPoint();
        m.lParam = MAKELPARAM(g.x(), g.y());
    }
    if (!own)
        return !PumpMessageHooksOnly(&m);
    PumpMessage(&m);
    return true;
}

}  // namespace

void InstallInputFilter() {
    if (g_filter || !qApp)
        return;
    g_filter = new InputFilter;
    qApp->installEventFilter(g_filter);
    QInternal::registerCallback(QInternal::EventNotifyCallback, AnnounceDelivery);
    const QPoint p = QCursor::pos();
    NoteLastPointerPos(Point{p.x(), p.y()});
}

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

void EndWindowDrag(const QWidget* window) {
    if (g_drag.window == window)
        FinishDrag();
}

// ---- Mouse tracking --------------------------------------------------------------------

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
                MSG m = MakeMessage(
                    hwnd, WM_MOUSEHOVER,
                    MouseKeyFlags(QApplication::mouseButtons(), QApplication::keyboardModifiers()),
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
