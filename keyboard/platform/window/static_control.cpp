// Static controls: text, bitmap and icon labels, their colours from the parent, and the
// parent's answer to colour messages.
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/window_qt.h"

#include <QPainter>

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    if (wnd && wnd != this) {
        if (HBRUSH brush = wnd->CtlColor(dc, kind))
            return brush;
    }
    return DefaultCtlColor(dc, kind);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    const HBITMAP old = bitmap_;
    bitmap_ = bitmap;
    Invalidate();
    return old;
}

HICON CStatic::SetIcon(HICON icon) {
    const HICON old = icon_;
    icon_ = icon;
    Invalidate();
    return old;
}

void CStatic::PreSubclassWindow() {
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, !(GetStyle() & SS_NOTIFY));
    CWnd::PreSubclassWindow();
}

LRESULT CStatic::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    const LRESULT r = CWnd::WindowProc(msg, w, l);
    if (msg == WM_SETTEXT)
        Invalidate();
    return r;
}

void CStatic::OnPaint() {
    CPaintDC dc(this);
    Rect rc;
    GetClientRect(&rc);
    HBRUSH brush = nullptr;
    if (CWnd* parent = GetParent()) {
        brush = reinterpret_cast<HBRUSH>(::SendMessage(parent->GetSafeHwnd(), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(&dc),
                                                       reinterpret_cast<LPARAM>(m_hWnd)));
    }
    if (!brush)
        brush = DefaultCtlColor(&dc, CTLCOLOR_STATIC);
    // The control's own pixels start empty, so that where the brush paints nothing the
    // parent shows through.
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec)
        return;
    rec->buffer.fill(Qt::transparent);
    dc.FillRect(rc, brush);
    switch (GetStyle() & SS_TYPEMASK) {
        case SS_BITMAP: {
            BITMAP info;
            if (GetBitmapInfo(bitmap_, &info))
                dc.DrawBitmap(0, 0, bitmap_, 0, 0, info.bmWidth, info.bmHeight);
            break;
        }
        case SS_ICON: {
            const QImage picture = IconPicture(icon_);
            if (!picture.isNull()) {
                QPainter p(&rec->buffer);
                p.drawImage(0, 0, picture);
            }
            break;
        }
        default:
            dc.DrawText(GetWindowText(), &rc, DT_LEFT | DT_WORDBREAK);
            break;
    }
}
