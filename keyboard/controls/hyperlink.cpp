#include "keyboard/controls/hyperlink.h"

#include "keyboard/platform/system/desktop_opener.h"
#include "keyboard/platform/system/shell_open.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_invalidate.h"
#include "keyboard/program/program_paths.h"

#include <string>

namespace {

constexpr int kOpened = 42;

}  // namespace

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink() {
    DestroyWindow();
    if (m_hLinkCursor)
        DestroyCursor(m_hLinkCursor);
}

void CHyperLink::SetLinkAddress(const std::u16string& url) {
    m_strURL = url;
    if (!IsWindow())
        return;
    FitToText();
    m_ToolTip.UpdateTipText(url, this, kToolId);
}

void CHyperLink::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    if (m_strURL.empty())
        m_strURL = GetWindowText();
    if (GetWindowText().empty())
        SetWindowText(m_strURL);

    auto base = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!base)
        base = GetStockFont(DEFAULT_GUI_FONT);
    if (!base)
        base = GetStockFont(ANSI_VAR_FONT);
    if (m_bFontsPending) {
        LOGFONT lf;
        GetFontLogFont(base, &lf);
        m_StdFont.CreateFontIndirect(lf);
        lf.lfUnderline = TRUE;
        m_UnderlineFont.CreateFontIndirect(lf);
        m_bFontsPending = FALSE;
    }

    FitToText();
    LoadHandCursor();

    Rect client;
    GetClientRect(&client);
    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    m_ToolTip.AddTool(this, m_strURL, client, kToolId);

    CStatic::PreSubclassWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg) {
    m_ToolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

BOOL CHyperLink::DestroyWindow() {
    if (IsWindow())
        KillTimer(m_nTimerID);
    m_ToolTip.DestroyWindow();
    return CStatic::DestroyWindow();
}

void CHyperLink::FitToText() {
    CWnd* parent = GetParent();
    if (!IsWindow() || !m_bAdjustToFit || !parent)
        return;
    Rect window;
    GetWindowRect(&window);
    parent->ScreenToClient(&window);
    Rect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    parent->ScreenToClient(&client);

    Size text;
    {
        CClientDC dc(this);
        const HFONT old = dc.SelectObject(&m_UnderlineFont);
        text = dc.GetTextExtent(GetWindowText());
        dc.SelectFont(old);
    }
    const int neededHeight = text.cy + (client.top - window.top) + (window.bottom - client.bottom);
    const int neededWidth = text.cx + (client.left - window.left) + (window.right - client.right);

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        const int shrink = (window.Height() - neededHeight) / 2;
        window.top += shrink;
        window.bottom -= shrink;
    } else {
        window.bottom = window.top + neededHeight;
    }
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: {
            const int shrink = (window.Width() - neededWidth) / 2;
            window.left += shrink;
            window.right -= shrink;
            break;
        }
        case SS_RIGHT:
            window.left = window.right - neededWidth;
            break;
        default:
            window.right = window.left + neededWidth;
            break;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), SWP_NOZORDER);
}

void CHyperLink::LoadHandCursor() {
    if (m_hLinkCursor)
        return;
    if (HCURSOR hand = LoadSystemCursor(IDC_HAND))
        m_hLinkCursor = CopyCursor(hand);
}

void CHyperLink::MarkVisited(BOOL visited) {
    m_bVisited = visited;
    if (IsWindow())
        Invalidate(TRUE);
}

int CHyperLink::OpenLink(const std::u16string& url, int) {
    // Only web addresses are opened, each as the opener's one argument: an address from a
    // data file must not start a program or open a local file.
    if (!IsWebAddress(url))
        return SE_ERR_NOASSOC;
    return OpenWebAddress(url) ? kOpened : SE_ERR_FNF;
}

std::u16string CHyperLink::OpenFailureText(int code) {
    switch (code) {
        case 0:
            return u"The operating system is out\nof memory or resources.";
        case 2:
            return u"The specified file was not found.";
        case 3:
            return u"The specified path was not found.";
        case 5:
            return u"The operating system denied\naccess to the specified file.";
        case 8:
            return u"There was not enough memory to complete the operation.";
        case 11:
            return u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        case 26:
            return u"A sharing violation occurred. ";
        case 27:
            return u"The filename association is\nincomplete or invalid.";
        case 28:
            return u"The DDE transaction could not\nbe completed because the request timed out.";
        case 29:
            return u"The DDE transaction failed.";
        case 30:
            return u"The DDE transaction could not\nbe completed because other DDE "
                   u"transactions\nwere being processed.";
        case 31:
            return u"There is no application associated\nwith the given filename extension.";
        case 32:
            return u"The specified dynamic-link library was not found.";
        default: {
            std::u16string digits;
            for (char c : std::to_string(code))
                digits.push_back(static_cast<char16_t>(c));
            return u"Unknown Error (" + digits + u") occurred.";
        }
    }
}

void CHyperLink::ShowOpenFailure(int code) {
    const std::u16string text = u"Unable to open hyperlink:\n\n" + OpenFailureText(code);
    MessageBox(nullptr, text.c_str(), kAppTitle, MB_OK | MB_ICONWARNING);
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(m_bOverControl ? m_crHoverColour
                                    : (m_bVisited ? m_crVisitedColour : m_crLinkColour));
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnEraseBkgnd(CDC* dc) {
    Rect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

LRESULT CHyperLink::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_SETCURSOR) {
        if (!m_hLinkCursor)
            return FALSE;
        SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return CStatic::WindowProc(msg, w, l);
}

void CHyperLink::OnMouseMove(UINT flags, Point p) {
    if (!m_bOverControl) {
        m_bOverControl = TRUE;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_UnderlineFont.GetSafeHandle()),
                    MAKELPARAM(TRUE, 0));
        Invalidate(TRUE);
        SetTimer(m_nTimerID, 100);
    }
    CStatic::OnMouseMove(flags, p);
}

void CHyperLink::OnTimer(UINT_PTR id) {
    const DWORD pos = GetMessagePos();
    Point p{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
    ScreenToClient(&p);
    Rect client;
    GetClientRect(&client);
    if (!client.Contains(p)) {
        m_bOverControl = FALSE;
        KillTimer(m_nTimerID);
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_StdFont.GetSafeHandle()),
                    MAKELPARAM(TRUE, 0));
        client.bottom += 10;
        InvalidateRect(m_hWnd, &client, TRUE);
    }
    (void)id;
    Default();
}

BOOL CHyperLink::OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
    if (msg == WM_COMMAND && reinterpret_cast<HWND>(l) == m_hWnd && HIWORD(w) == STN_CLICKED) {
        OnClicked();
        *result = 0;
        return TRUE;
    }
    return CStatic::OnChildNotify(msg, w, l, result);
}

void CHyperLink::OnClicked() {
    m_bOverControl = FALSE;
    const int result = OpenLink(m_strURL, SW_SHOW);
    m_bVisited = result > 32;
    if (m_bVisited) {
        MarkVisited(TRUE);
    } else {
        MessageBeep(MB_ICONWARNING);
        ShowOpenFailure(result);
    }
}
