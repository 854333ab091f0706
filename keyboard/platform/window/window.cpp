// CWnd: a window object bound to a layer widget while its window lives. Creation and
// destruction, state, geometry, showing, focus, invalidation, shape, and the standard
// routing of messages to the On... handlers.
#include "keyboard/platform/window/window.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/layer_widget.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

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

// The application-wide pieces that windows need: the GUI-thread queue, the input filter,
// and the shutdown of cross-thread calls when the application is about to quit.
void EnsureApplicationHooks() {
    SetUpGuiQueue();
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    InstallInputFilter();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { BeginPlatformShutdown(); });
}

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle) {
    Qt::WindowFlags f = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    if (!(style & WS_CAPTION))
        f |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

void UpdateTopLevelFlags(WindowRecord* rec) {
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

}  // namespace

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
    return FindWindowObject(hwnd);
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
    m_hWnd = RegisterWindowRecord(rec);
    if (child)
        parentRec->children.push_back(m_hWnd);
    // The back buffer is made by the first drawing at the size the window has by then: a
    // dialog's windows are placed and sized after creation, before anything draws them.
    widget->setGeometry(ToQRect(rect));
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
    EndWindowDrag(rec->widget);
    DispatchToWindow(hwnd, WM_DESTROY, 0, 0);
    const std::vector<HWND> kids = rec->children;
    for (HWND k : kids)
        ::DestroyWindow(k);
    if (!rec->child) {
        // Windows owned by a top-level window end with it.
        for (HWND o : OwnedTopLevelWindows(hwnd))
            ::DestroyWindow(o);
    }
    StopWindowTimers(rec);
    rec->trackFlags = 0;
    DispatchToWindow(hwnd, WM_NCDESTROY, 0, 0);
    UnregisterWindowRecord(rec);
    if (rec->child) {
        if (WindowRecord* p = FindWindowRecord(rec->parent)) {
            p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                              p->children.end());
        }
    }
    QWidget* widget = rec->widget;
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

void CWnd::CenterOnPointerScreen() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || rec->child)
        return;
    const Rect area = PointerScreenArea();
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    const Point p = PlaceInArea(area, rec->widget->width(), rec->widget->height());
    rec->widget->move(p.x, p.y);
}

Point PlaceInArea(const Rect& area, int w, int h) {
    const auto place = [](int from, int to, int size) {
        return std::max(from, from + (to - from - size) / 2);
    };
    return Point{place(area.left, area.right, w), place(area.top, area.bottom, h)};
}

Rect PointerScreenArea() {
    const QPoint pointer = QCursor::pos();
    return ScreenAreaAt(Point{pointer.x(), pointer.y()});
}

Rect ScreenAreaAt(Point point) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Rect{};
    const QRect g = screen->availableGeometry();
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect g = screen->geometry();
    return index == SM_CXSCREEN ? g.width() : g.height();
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
        if (was && !rec->child) {
            const HWND hwnd = m_hWnd;
            ::SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            ReleaseBufferOfHiddenTopLevel(FindWindowRecord(hwnd));
        }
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
    // Top-level windows learn of their own visibility changes (the layer's controls need not).
    if (!was && !rec->child)
        ::SendMessage(m_hWnd, WM_SHOWWINDOW, TRUE, 0);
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
    if (!IsWindow())
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                MAKELPARAM(redraw ? 1 : 0, 0));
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

HICON CWnd::SetIcon(HICON icon, BOOL) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return nullptr;
    const HICON previous = rec->icon;
    rec->icon = icon;
    const QImage picture = IconPicture(icon);
    rec->widget->setWindowIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    return previous;
}

HICON CWnd::GetIcon(BOOL) const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->icon : nullptr;
}

void CWnd::SetForegroundWindow() {
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
        rec->widget->window()->raise();
        rec->widget->window()->activateWindow();
    }
}

void CWnd::Invalidate(BOOL erase) {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    rec->needsPaint = true;
    if (erase)
        rec->needsErase = true;
    MarkForRepaint(rec);
}

void CWnd::UpdateWindow() {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || !rec->needsPaint)
        return;
    PaintIntoBackBuffer(rec);
    if ((rec = FindWindowRecord(m_hWnd)) != nullptr && rec->widget->isVisible())
        MarkForRepaint(rec);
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
    // A child that its top level drew is painted by Qt once shaped: its area is marked there.
    MarkForRepaint(rec);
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
    const MSG* current = CurrentMessage();
    if (!current)
        return 0;
    const MSG m = *current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

HBITMAP CWnd::CopyBackBuffer() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return nullptr;
    if (rec->widget && !rec->destroying)
        EnsureBackBuffer(rec, rec->widget->size());
    return AdoptImage(rec->buffer);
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
        case WM_COMMAND: {
            LRESULT reflected = 0;
            if (ReflectToChild(m_hWnd, msg, w, l, &reflected))
                return reflected;
            if (OnCommand(w, l))
                return 0;
            return DefWindowProc(msg, w, l);
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<CDC*>(w),
                                                        FromHandle(reinterpret_cast<HWND>(l)),
                                                        msg - WM_CTLCOLORMSGBOX));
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
            return LayerDefaultProc(this, rec, msg, w, l);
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
