// Pointer shapes on Qt cursors, and WM_SETCURSOR before mouse input.
#include "keyboard/platform/window/cursor.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include <map>
#include <set>

namespace {

struct CursorObject {
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool system = false;
};

std::set<CursorObject*> g_cursors;
std::map<UINT, CursorObject> g_system;  // never destroyed before exit
std::set<UINT> g_missing;
HCURSOR g_current = nullptr;
QPointer<QWidget> g_pointerWidget;  // the widget a WM_SETCURSOR is asked for

CursorObject* Live(HCURSOR cursor) {
    auto* o = reinterpret_cast<CursorObject*>(cursor);
    return g_cursors.count(o) ? o : nullptr;
}

bool ShapeOf(UINT id, Qt::CursorShape* shape) {
    switch (id) {
        case IDC_ARROW:
            *shape = Qt::ArrowCursor;
            return true;
        case IDC_IBEAM:
            *shape = Qt::IBeamCursor;
            return true;
        case IDC_WAIT:
            *shape = Qt::WaitCursor;
            return true;
        case IDC_HAND:
            *shape = Qt::PointingHandCursor;
            return true;
        default:
            return false;
    }
}

}  // namespace

HCURSOR LoadSystemCursor(UINT id) {
    Qt::CursorShape shape;
    if (g_missing.count(id) || !ShapeOf(id, &shape))
        return nullptr;
    auto it = g_system.find(id);
    if (it == g_system.end()) {
        it = g_system.emplace(id, CursorObject{shape, true}).first;
        g_cursors.insert(&it->second);
    }
    return reinterpret_cast<HCURSOR>(&it->second);
}

HCURSOR CopyCursor(HCURSOR cursor) {
    CursorObject* o = Live(cursor);
    if (!o)
        return nullptr;
    auto* copy = new CursorObject{o->shape, false};
    g_cursors.insert(copy);
    return reinterpret_cast<HCURSOR>(copy);
}

BOOL DestroyCursor(HCURSOR cursor) {
    CursorObject* o = Live(cursor);
    if (!o || o->system)
        return FALSE;
    g_cursors.erase(o);
    if (g_current == cursor)
        g_current = nullptr;
    delete o;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR old = g_current;
    CursorObject* o = Live(cursor);
    g_current = o ? cursor : nullptr;
    QWidget* target = g_pointerWidget ? g_pointerWidget.data()
                                      : (qApp ? QApplication::widgetAt(QCursor::pos()) : nullptr);
    if (target)
        target->setCursor(o ? QCursor(o->shape) : QCursor(Qt::BlankCursor));
    return old;
}

HCURSOR GetCursor() {
    return g_current;
}

void SetSystemCursorMissing(UINT id, bool missing) {
    if (missing)
        g_missing.insert(id);
    else
        g_missing.erase(id);
}

void AskForCursor(HWND hwnd, UINT mouseMessage) {
    QWidget* w = WidgetOf(hwnd);
    if (!w)
        return;
    QPointer<QWidget> previous = g_pointerWidget;
    g_pointerWidget = w;
    ::SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                  MAKELPARAM(HTCLIENT, static_cast<int>(mouseMessage)));
    g_pointerWidget = previous;
}
