// Push buttons and tool tips of the window layer (labels: static_control.cpp).
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/platform/window/window_qt.h"

#include <QCursor>
#include <QToolTip>

#include <algorithm>

// ---- CButton -----------------------------------------------------------------------

static bool IsOwnerDraw(DWORD style) {
    return (style & BS_TYPEMASK) == BS_OWNERDRAW;
}

static bool IsCheckBox(DWORD style) {
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// The side of a check box's box, and the gap between the box and its text.
constexpr int kCheckBoxSide = 13;
constexpr int kCheckBoxGap = 4;

int CButton::GetCheck() const {
    return IsWindow() ? static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK))
                      : static_cast<int>(checked_ ? BST_CHECKED : BST_UNCHECKED);
}

void CButton::SetCheck(int check) {
    if (IsWindow())
        SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    else
        checked_ = check == static_cast<int>(BST_CHECKED);
}

void CButton::SetPressed(bool pressed) {
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    Invalidate(FALSE);
    UpdateWindow();
}

void CButton::Click() {
    const HWND self = m_hWnd;
    if ((GetStyle() & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        SetCheck(checked_ ? static_cast<int>(BST_UNCHECKED) : static_cast<int>(BST_CHECKED));
    if (CWnd* parent = GetParent()) {
        ::SendMessage(parent->m_hWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(self));
    }
}

LRESULT CButton::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_ENABLE:
        case WM_SETTEXT: {
            const LRESULT r = CWnd::WindowProc(msg, w, l);
            Invalidate(FALSE);
            return r;
        }
        case WM_KILLFOCUS:
            tracking_ = false;
            SetPressed(false);
            return CWnd::WindowProc(msg, w, l);
        default:
            return CWnd::WindowProc(msg, w, l);
    }
}

LRESULT CButton::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case BM_GETCHECK:
            return IsCheckBox(GetStyle()) && checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK: {
            const bool checked = IsCheckBox(GetStyle()) && w == BST_CHECKED;
            if (checked != checked_) {
                checked_ = checked;
                Invalidate(FALSE);
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            if (IsOwnerDraw(GetStyle())) {
                if (CWnd* parent = GetParent()) {
                    ::SendMessage(parent->m_hWnd, WM_COMMAND,
                                  MAKEWPARAM(GetDlgCtrlID(), BN_DOUBLECLICKED),
                                  reinterpret_cast<LPARAM>(m_hWnd));
                }
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            SetFocus();
            tracking_ = true;
            SetPressed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (tracking_) {
                Rect rc;
                GetClientRect(&rc);
                SetPressed(rc.Contains(Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)}));
            }
            return 0;
        case WM_LBUTTONUP:
            if (tracking_) {
                tracking_ = false;
                const bool was = pressed_;
                SetPressed(false);
                if (was)
                    Click();
            }
            return 0;
        case WM_KEYDOWN:
            if (w == VK_SPACE)
                SetPressed(true);
            return 0;
        case WM_KEYUP:
            if (w == VK_SPACE && pressed_) {
                SetPressed(false);
                Click();
            }
            return 0;
        default:
            return CWnd::DefWindowProc(msg, w, l);
    }
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

void CButton::OnPaint() {
    CPaintDC dc(this);
    Rect rc;
    GetClientRect(&rc);
    const DWORD style = GetStyle();
    if (IsOwnerDraw(style)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = GetDlgCtrlID();
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (pressed_ ? ODS_SELECTED : 0) | ((style & WS_DISABLED) ? ODS_DISABLED : 0) |
                        (GetFocus() == this ? ODS_FOCUS : 0);
        dis.hwndItem = m_hWnd;
        dis.pDC = &dc;
        dis.rcItem = rc;
        DrawItem(&dis);
        return;
    }
    if (IsCheckBox(style)) {
        PaintCheckBox(dc, rc, style);
        return;
    }
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    if (pressed_)
        dc.Draw3dRect(rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        dc.Draw3dRect(rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor((style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    dc.DrawText(GetWindowText(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CButton::PaintCheckBox(CPaintDC& dc, const Rect& rc, DWORD style) {
    // The box's own pixels start empty, so that where the parent's brush paints nothing the
    // parent shows through; the parent may also draw the background into dc itself.
    if (WindowRecord* rec = FindWindowRecord(m_hWnd))
        rec->buffer.fill(Qt::transparent);
    HBRUSH brush = ParentStaticBrush(this, &dc);
    dc.FillRect(rc, brush);
    const bool enabled = !(style & WS_DISABLED);
    const int top = rc.top + std::max(0, (rc.Height() - kCheckBoxSide) / 2);
    const Rect box{rc.left, top, rc.left + kCheckBoxSide, top + kCheckBoxSide};
    dc.FillSolidRect(box, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.Draw3dRect(box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (checked_) {
        const COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        // A tick of three pixel rows: down from the left, then up to the right.
        for (int i = 0; i < 7; ++i) {
            const int x = box.left + 3 + i;
            const int y = i < 3 ? box.top + 5 + i : box.top + 9 - (i - 2);
            for (int t = 0; t < 3; ++t)
                dc.SetPixel(x, y + t - 1, mark);
        }
    }
    Rect text{box.right + kCheckBoxGap, rc.top, rc.right, rc.bottom};
    if (!enabled)
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(GetWindowText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// ---- CToolTipCtrl ------------------------------------------------------------------

namespace {
constexpr UINT_PTR kShowTimer = 1;
}

CToolTipCtrl::~CToolTipCtrl() {
    Hide();
}

BOOL CToolTipCtrl::Create(CWnd* owner, DWORD) {
    if (!owner || !owner->IsWindow())
        return FALSE;
    tools_.clear();
    active_ = false;
    shown_ = false;
    pendingTool_ = -1;
    return CreateEx(WS_EX_TOOLWINDOW, u"", WS_POPUP, Rect{0, 0, 1, 1}, owner, 0);
}

void CToolTipCtrl::Activate(BOOL active) {
    active_ = active != FALSE;
    if (!active_)
        Hide();
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const std::u16string& text, const Rect& rect, UINT toolId) {
    if (!IsWindow() || !tool)
        return FALSE;
    tools_.push_back(Tool{tool->GetSafeHwnd(), toolId, rect, text});
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(const std::u16string& text, CWnd* tool, UINT toolId) {
    for (Tool& t : tools_) {
        if (t.id == toolId && (!tool || t.tool == tool->GetSafeHwnd()))
            t.text = text;
    }
    if (shown_)
        Update();
}

void CToolTipCtrl::SetDelayTime(int which, int ms) {
    if (which == TTDT_AUTOMATIC)
        delayMs_ = ms;
}

int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(tools_.size());
}

std::u16string CToolTipCtrl::GetToolText(UINT toolId) const {
    for (const Tool& t : tools_) {
        if (t.id == toolId)
            return t.text;
    }
    return {};
}

void CToolTipCtrl::RelayEvent(const MSG* msg) {
    if (!msg || !IsWindow())
        return;
    switch (msg->message) {
        case WM_MOUSEMOVE: {
            const Point p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
            int found = -1;
            for (size_t i = 0; i < tools_.size(); ++i) {
                if (tools_[i].tool == msg->hwnd && tools_[i].rect.Contains(p))
                    found = static_cast<int>(i);
            }
            if (found < 0) {
                Hide();
            } else if (active_ && found != pendingTool_) {
                pendingTool_ = found;
                SetTimer(kShowTimer, static_cast<UINT>(std::max(delayMs_, 1)));
            }
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MOUSELEAVE:
            Hide();
            break;
        default:
            break;
    }
}

void CToolTipCtrl::OnTimer(UINT_PTR id) {
    if (id != kShowTimer)
        return;
    KillTimer(kShowTimer);
    if (!active_ || pendingTool_ < 0 || pendingTool_ >= static_cast<int>(tools_.size()))
        return;
    const Tool& t = tools_[static_cast<size_t>(pendingTool_)];
    if (t.text.empty())
        return;
    QToolTip::showText(QCursor::pos(), ToQString(t.text), WidgetOf(t.tool));
    shown_ = true;
}

void CToolTipCtrl::Update() {
    if (!shown_ || pendingTool_ < 0 || pendingTool_ >= static_cast<int>(tools_.size()))
        return;
    const Tool& t = tools_[static_cast<size_t>(pendingTool_)];
    QToolTip::showText(QCursor::pos(), ToQString(t.text), WidgetOf(t.tool));
}

void CToolTipCtrl::Hide() {
    pendingTool_ = -1;
    if (IsWindow())
        KillTimer(kShowTimer);
    if (shown_) {
        shown_ = false;
        QToolTip::hideText();
    }
}

BOOL CToolTipCtrl::DestroyWindow() {
    Hide();
    tools_.clear();
    return CWnd::DestroyWindow();
}
