#include "keyboard/platform/window/window_invalidate.h"

#include "keyboard/platform/window/window.h"

#include <algorithm>

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Covers(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd)
        return FALSE;
    if (!rect) {
        wnd->Invalidate(erase);
        return TRUE;
    }
    Rect client;
    wnd->GetClientRect(&client);
    if (!Intersect(*rect, client).IsEmpty())
        wnd->Invalidate(erase);
    CWnd* parent = (wnd->GetStyle() & WS_CHILD) ? wnd->GetParent() : nullptr;
    if (parent && !rect->IsEmpty() && !Covers(client, *rect)) {
        Rect onParent = *rect;
        wnd->ClientToScreen(&onParent);
        parent->ScreenToClient(&onParent);
        InvalidateRect(parent->GetSafeHwnd(), &onParent, erase);
    }
    return TRUE;
}
