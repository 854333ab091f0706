// Static controls: text, bitmap and icon labels, their colours from the parent, and the
// parent's answer to colour messages.
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/window_qt.h"

#include <QPainter>

namespace {

// The side of a standard icon; an icon label shows its file's picture of this size.
constexpr int kStandardIconSize = 32;

// The DrawText format of a text label's style: its alignment, vertical centring on one
// line with SS_CENTERIMAGE, no prefix character with SS_NOPREFIX.
UINT TextFormat(DWORD style) {
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            break;
    }
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

}  // namespace

HBRUSH ParentStaticBrush(CWnd* control, CDC* dc) {
    HBRUSH brush = nullptr;
    if (CWnd* parent = control->GetParent()) {
        brush = reinterpret_cast<HBRUSH>(::SendMessage(parent->GetSafeHwnd(), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control->m_hWnd)));
    }
    return brush ? brush : DefaultCtlColor(dc, CTLCOLOR_STATIC);
}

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
    // An icon label takes the size of its picture, so that the whole icon shows.
    if ((GetStyle() & SS_TYPEMASK) == SS_ICON) {
        const QImage picture = IconPictureOfWidth(icon_, kStandardIconSize);
        if (!picture.isNull())
            SetWindowPos(nullptr, 0, 0, picture.width(), picture.height(),
                         SWP_NOMOVE | SWP_NOZORDER);
    }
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
    HBRUSH brush = ParentStaticBrush(this, &dc);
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
            const QImage picture = IconPictureOfWidth(icon_, kStandardIconSize);
            if (!picture.isNull()) {
                QPainter p(&rec->buffer);
                p.drawImage(0, 0, picture);
            }
            break;
        }
        default:
            dc.DrawText(GetWindowText(), &rc, TextFormat(GetStyle()));
            break;
    }
}

LRESULT CStatic::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_LBUTTONDOWN && (GetStyle() & SS_NOTIFY)) {
        if (CWnd* parent = GetParent()) {
            ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND,
                          MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED),
                          reinterpret_cast<LPARAM>(m_hWnd));
        }
        return 0;
    }
    return CWnd::DefWindowProc(msg, w, l);
}
