#pragma once
// Windows of the keyboard program: a C++ object (CWnd) bound to a real window while the
// window exists. The object outlives its windows: every Create makes a new window, and
// DestroyWindow ends it. Input, paint, focus and timer events reach the virtual handlers
// through the window procedure (which hooks can chain onto) and WindowProc. Numbered
// messages arrive through WindowProc as well.
//
// Threads: windows are made, used and destroyed on the GUI thread. SendMessage,
// PostMessage, SetTimer and KillTimer (message.h) may be called from any thread.

#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/gdi_stock.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/static_styles.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/platform/window/window_types.h"

#include <string>
#include <vector>

struct WindowRecord;

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr;
    Rect rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object of a live window, or null.
    static CWnd* FromHandle(HWND hwnd);

    // A top-level window (parent null: no owner; otherwise owned by parent's top-level
    // window) or, with WS_CHILD, a child of parent at rect (parent client coordinates).
    // Without WS_CAPTION a top-level window is frameless. Fails when the object already
    // has a window or a child has no parent window.
    BOOL CreateEx(DWORD exStyle, const char16_t* text, DWORD style, const Rect& rect, CWnd* parent,
                  UINT id);
    BOOL Create(const char16_t* text, DWORD style, const Rect& rect, CWnd* parent, UINT id) {
        return CreateEx(0, text, style, rect, parent, id);
    }
    // Destroys the window and its children (WM_DESTROY, then WM_NCDESTROY); the object stays.
    virtual BOOL DestroyWindow();
    // Takes over an existing window whose object is a plain window (dialog items made
    // from a template). PreSubclassWindow runs first.
    BOOL SubclassWindow(HWND hwnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    BOOL IsWindow() const;

    // Child windows: the parent; top-level windows: the owner (or null).
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(UINT id) const;
    UINT GetDlgCtrlID() const;

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    // A change of WS_EX_TOOLWINDOW or WS_EX_TOPMOST gives a top-level window its new kind
    // (tool window or not, above others or not), where it is and as visible as it was.
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

    // Geometry: client rectangles start at (0, 0); window rectangles are in screen
    // coordinates.
    void GetClientRect(Rect* r) const;
    void GetWindowRect(Rect* r) const;
    void ClientToScreen(Point* p) const;
    void ScreenToClient(Point* p) const;
    void ClientToScreen(Rect* r) const;
    void ScreenToClient(Rect* r) const;
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE);
    void MoveWindow(const Rect& r, BOOL repaint = TRUE) {
        MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags);
    // Moves a top-level window, at its present size, to the centre of the available area
    // (the screen less panels) of the screen that holds the pointer, or of the primary
    // screen when none does; never beyond that area (PlaceInArea). GUI thread.
    void CenterOnPointerScreen();

    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const std::u16string& text);
    std::u16string GetWindowText() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    HFONT GetFontHandle() const;
    static CWnd* GetFocus();
    CWnd* SetFocus();
    // The window's icon (one for both sizes; the taskbar and the window manager show it),
    // borrowed: the caller keeps it alive. Returns the previous one.
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    // Raises the window's top-level window and makes it the active one.
    void SetForegroundWindow();

    // Marks the whole client area for a paint (WM_PAINT on the next loop turn).
    void Invalidate(BOOL erase = TRUE);
    // Paints now when the window has a pending paint.
    void UpdateWindow();
    // Marks and paints now.
    void RedrawWindow();

    // The window's shape: the window owns the region from then on. An empty region hides
    // the whole window; null gives the rectangular shape back.
    int SetWindowRgn(HRGN region, BOOL redraw);

    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0);
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Default processing of the message now being handled.
    LRESULT Default();

    // The message procedure: routes standard messages to the On... handlers; everything
    // else goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l);
    // What the window does with a message nobody handled (the window class's procedure).
    virtual LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l);
    // Before dispatch of a queued message whose target is this window or a descendant;
    // TRUE eats it. The message may be rewritten in place.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A child's notification to its parent (WM_COMMAND with the child in lParam), offered
    // to the child before the parent handles it; TRUE when the child consumed it, with
    // *result the parent's answer.
    virtual BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result);

    // Copy of the retained back buffer (the pixels the window shows), for checks.
    HBITMAP CopyBackBuffer() const;

    // The control's own answer to a colour message that its parent got (the reflected
    // WM_CTLCOLOR...): a brush, or null to leave the answer to the parent.
    virtual HBRUSH CtlColor(CDC* /*dc*/, UINT /*kind*/) { return nullptr; }

    HWND m_hWnd = nullptr;

protected:
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}

    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnNcPaint() {}
    virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
    virtual void OnMouseMove(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnLButtonDown(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnLButtonUp(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnLButtonDblClk(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnRButtonDown(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnRButtonUp(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnMouseHover(UINT flags, Point p) { (void)flags, (void)p, Default(); }
    virtual void OnMouseLeave() { Default(); }
    virtual BOOL OnMouseWheel(UINT flags, short delta, Point p) {
        (void)flags, (void)delta, (void)p;
        return FALSE;
    }
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags) {
        (void)vk, (void)repeat, (void)flags, Default();
    }
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags) {
        (void)vk, (void)repeat, (void)flags, Default();
    }
    virtual void OnChar(UINT ch, UINT repeat, UINT flags) {
        (void)ch, (void)repeat, (void)flags, Default();
    }
    virtual void OnSetFocus(CWnd* /*old*/) {}
    virtual void OnKillFocus(CWnd* /*next*/) {}
    virtual void OnTimer(UINT_PTR /*id*/) {}
    virtual void OnClose();
    virtual void OnSysCommand(UINT id, LPARAM l);
    // WM_COMMAND from a child control or a menu; TRUE when handled.
    virtual BOOL OnCommand(WPARAM w, LPARAM l);
    // A colour message (kind CTLCOLOR_...) from the child control wnd: the control's
    // CtlColor when it answers, else DefaultCtlColor.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);

private:
    friend struct WindowRecord;
    friend struct WindowAccess;
};

// The target's window procedure chain: returns the previous procedure.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
WNDPROC GetWindowProc(HWND hwnd);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// The layer's own procedure: hands the message to the window object's WindowProc.
LRESULT StandardWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
// Copies the window's shape into dst: SIMPLEREGION/COMPLEXREGION/NULLREGION (an empty
// shape), or RGN_ERROR when the window has no shape or is dead.
int GetWindowRgn(HWND hwnd, HRGN dst);

// Mouse tracking for WM_MOUSEHOVER (after hoverMs without leaving) and WM_MOUSELEAVE;
// both are one-shot, as on the platform the program was written for.
BOOL TrackMouseEvent(HWND hwnd, DWORD flags, DWORD hoverMs);

// The current cursor position in screen coordinates.
Point GetCursorPos();

// The top-left corner for a window of size w x h centred in area; where the window is larger
// than the area it starts at the area's left or top edge, so its own top-left part (caption,
// close button) stays inside.
Point PlaceInArea(const Rect& area, int w, int h);
// The available area (the screen less panels) of the screen that holds the pointer, or of the
// primary screen when none does; empty without a screen. GUI thread.
Rect PointerScreenArea();
// The same for the screen that holds point (screen coordinates).
Rect ScreenAreaAt(Point point);

// SM_CXSCREEN and SM_CYSCREEN: the width and height of the primary screen in pixels (0
// without a screen); 0 for any other index. GUI thread.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// A push button: BN_CLICKED to the parent on a release inside it after a press (or on
// Space), BN_DOUBLECLICKED for a double click of an owner-drawn button. An owner-drawn
// button paints through DrawItem with ODS_SELECTED while pressed.
// With BS_CHECKBOX or BS_AUTOCHECKBOX it is a check box: a box with its text to the right,
// checked or not (BM_GETCHECK, BM_SETCHECK); BS_AUTOCHECKBOX turns the check over on each
// click before BN_CLICKED. A check box asks its parent for its colours and background
// (WM_CTLCOLORSTATIC) at each paint, as a label does.
class CButton : public CWnd {
public:
    BOOL Create(const char16_t* text, DWORD style, const Rect& rect, CWnd* parent, UINT id) {
        return CWnd::Create(text, style | WS_CHILD, rect, parent, id);
    }
    // BST_CHECKED or BST_UNCHECKED; always unchecked for a push button.
    int GetCheck() const;
    void SetCheck(int check);
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void OnPaint() override;

private:
    void SetPressed(bool pressed);
    void Click();
    void PaintCheckBox(CPaintDC& dc, const Rect& rc, DWORD style);
    bool pressed_ = false;
    bool tracking_ = false;
    bool checked_ = false;
};

// A text or picture label. Each paint asks the parent for its colours and background
// (WM_CTLCOLORSTATIC) and draws the text, or with SS_BITMAP or SS_ICON the picture at the
// top-left corner. Without SS_NOTIFY the mouse goes through it to the window below.
class CStatic : public CWnd {
public:
    BOOL Create(const char16_t* text, DWORD style, const Rect& rect, CWnd* parent, UINT id) {
        return CWnd::Create(text, style | WS_CHILD, rect, parent, id);
    }
    // The picture of SS_BITMAP, borrowed (the caller keeps and frees it); returns the
    // previous one.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return bitmap_; }
    // The icon of SS_ICON, borrowed; returns the previous one. The label takes the size of
    // the icon's standard 32 x 32 picture, or of its first picture when it has no such one.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const { return icon_; }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    // With SS_NOTIFY a left press sends STN_CLICKED to the parent.
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    HBITMAP bitmap_ = nullptr;
    HICON icon_ = nullptr;
};

// Tool tips: one tip window that shows the text of the tool under the cursor after the
// delay, fed by RelayEvent with the owner's mouse messages.
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr int TTDT_AUTOMATIC = 0;

class CToolTipCtrl : public CWnd {
public:
    ~CToolTipCtrl() override;
    BOOL Create(CWnd* owner, DWORD style = 0);
    void Activate(BOOL active);
    BOOL AddTool(CWnd* tool, const std::u16string& text, const Rect& rect, UINT toolId);
    void UpdateTipText(const std::u16string& text, CWnd* tool, UINT toolId);
    void SetDelayTime(int which, int ms);
    int GetToolCount() const;
    void RelayEvent(const MSG* msg);
    // Shows the tip again if it is showing (TTM_UPDATE).
    void Update();

    // State, for checks.
    bool IsActive() const { return active_; }
    int GetDelayTime() const { return delayMs_; }
    std::u16string GetToolText(UINT toolId) const;
    BOOL DestroyWindow() override;

private:
    struct Tool {
        HWND tool = nullptr;
        UINT id = 0;
        Rect rect;
        std::u16string text;
    };
    void Hide();
    std::vector<Tool> tools_;
    bool active_ = false;
    bool shown_ = false;
    int delayMs_ = 500;
    int pendingTool_ = -1;

protected:
    void OnTimer(UINT_PTR id) override;
};
