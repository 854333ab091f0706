#include "keyboard/app/about_dialog.h"

#include "keyboard/platform/window/dialog_units.h"
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/static_styles.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <mutex>

namespace {

constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

DialogItemTemplate Item(UINT id, DialogItemKind kind, int x, int y, int cx, int cy, DWORD style,
                        const char16_t* text) {
    return DialogItemTemplate{id, kind, DialogUnitRect(x, y, cx, cy), style | WS_VISIBLE, text};
}

}  // namespace

void RegisterAboutTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.width = DialogUnitsToPixelsX(258);
    t.height = DialogUnitsToPixelsY(61);
    t.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    t.caption = u"About";
    // The two text lines are one unit taller than 8: the font that stands in for the
    // template's draws a line one pixel taller than 8 units, which would cut its bottom row.
    t.items = {
        Item(IDC_ABOUT_ICON, DialogItemKind::Static, 11, 17, 20, 20, SS_ICON, u""),
        Item(IDC_ABOUT_DESCRIPTION, DialogItemKind::Static, 40, 10, 132, 9, SS_NOPREFIX | WS_GROUP,
             u"Klavion"),
        Item(IDC_ABOUT_RIGHTS, DialogItemKind::Static, 40, 25, 162, 9, WS_GROUP, u"Copyright"),
        Item(IDOK, DialogItemKind::Button, 201, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
             u"OK"),
        Item(IDC_ABOUT_LINK, DialogItemKind::Static, 40, 39, 114, 8, WS_GROUP, u"link"),
    };
    RegisterDialogTemplate(t);
}

CAboutDlg& ProgramAboutBox() {
    static CAboutDlg box;
    return box;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {
    static std::once_flag registered;
    std::call_once(registered, RegisterAboutTemplate);
}

CAboutDlg::~CAboutDlg() {
    DestroyWindow();
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ABOUT_LINK, m_link);
    DDX_Control(dx, IDC_ABOUT_RIGHTS, m_rights);
    DDX_Control(dx, IDC_ABOUT_DESCRIPTION, m_description);
}

int CAboutDlg::OnCreate() {
    if (m_bShown)
        return -1;
    m_bShown = TRUE;
    if (CDialog::OnCreate() == -1)
        return -1;
    return 0;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_ABOUT_ICON)))
        icon->SetIcon(LoadIcon(IDR_PROGRAM_ICON));
    ShowWindow(SW_SHOW);
    m_link.SetWindowText(g_linkUrl);
    m_link.SetLinkAddress(g_linkUrl);
    SendMessage(WM_MAIN_LANG, MAIN_TAG_LANG, GetLanguageIndex());
    return TRUE;
}

LRESULT CAboutDlg::OnLangMessage(WPARAM w, LPARAM l) {
    if (w != MAIN_TAG_LANG)
        return 0;
    const int language = static_cast<int>(l);
    SetWindowText(LoadLangText(u"LANG_ABOUT_TITLE", language));
    if (CWnd* item = GetDlgItem(IDC_ABOUT_DESCRIPTION))
        item->SetWindowText(LoadLangText(u"GUANYU_JIESHAO", language));
    if (CWnd* item = GetDlgItem(IDC_ABOUT_RIGHTS))
        item->SetWindowText(LoadLangText(u"GUANYU_BANQUAN", language));
    m_rights.SetTextColor(RGB(0, 0, 0));
    m_description.SetTextColor(RGB(0, 0, 0));
    if (CWnd* item = GetDlgItem(IDOK))
        item->SetWindowText(LoadLangText(u"LANG_ABOUT_OK", language));
    return 0;
}

void CAboutDlg::Close() {
    m_bShown = FALSE;
    if (!DestroyWindow()) {
        m_bShown = FALSE;
        ShowWindow(SW_HIDE);
    }
}

void CAboutDlg::OnOK() {
    Close();
}

void CAboutDlg::OnCancel() {
    Close();
}

BOOL CAboutDlg::CloseIfOpen() {
    if (m_bShown) {
        m_bShown = FALSE;
        DestroyWindow();
    }
    return TRUE;
}

void CAboutDlg::PostNcDestroy() {
    // However the window ended, no window of the box exists now.
    m_bShown = FALSE;
    CDialog::PostNcDestroy();
}

LRESULT CAboutDlg::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_MAIN_LANG:
            return OnLangMessage(w, l);
        case WM_HELP:
            OpenHelpPage();
            return TRUE;
        default:
            return CDialog::WindowProc(msg, w, l);
    }
}
