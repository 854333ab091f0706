// Painting of windows: every window keeps its client pixels in a retained back buffer. A
// paint (WM_ERASEBKGND, then WM_PAINT) draws into the buffer through the window DCs, and
// the widget shows the buffer.
#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/platform/window/window_qt.h"

#include <QPainter>

void EnsureBackBuffer(WindowRecord* rec, QSize size) {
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
    EnsureBackBuffer(rec, rec->widget->size());
    rec->needsPaint = false;
    if (rec->needsErase) {
        rec->needsErase = false;
        CClientDC dc(CWnd::FromHandle(hwnd));
        DispatchToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    if (FindWindowRecord(hwnd))
        DispatchToWindow(hwnd, WM_PAINT, 0, 0);
}

void ShowBackBuffer(QWidget* widget) {
    QWidget* top = widget->window();
    if (top == widget || widget->internalWinId()) {
        widget->update();
        return;
    }
    // The child's area is marked on its top-level window: the keys that one step redraws are
    // then shown in one repaint of the top level, where each child marked on its own would cost
    // Qt a pass over its siblings and the top level's shape.
    top->update(QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()));
}

// ---- Window DCs ------------------------------------------------------------------------

CWindowBufferDC::CWindowBufferDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
    WindowRecord* rec = FindWindowRecord(hwnd_);
    // A DC draws on the window as large as it is now, also before its first paint after a
    // move or resize.
    if (rec && rec->widget && !rec->destroying)
        EnsureBackBuffer(rec, rec->widget->size());
    BindDcToSurface(
        state_.get(),
        [hwnd = hwnd_]() -> QImage* {
            WindowRecord* r = FindWindowRecord(hwnd);
            return (r && !r->buffer.isNull()) ? &r->buffer : nullptr;
        },
        rec ? rec->font : nullptr);
}

CWindowBufferDC::~CWindowBufferDC() {
    WindowRecord* rec = FindWindowRecord(hwnd_);
    if (rec && rec->widget && rec->widget->isVisible())
        ShowBackBuffer(rec->widget);
}

CPaintDC::CPaintDC(CWnd* wnd) : CWindowBufferDC(wnd) {
    if (wnd)
        wnd->GetClientRect(&rcPaint);
}
