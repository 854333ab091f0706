#pragma once
// The About box: the program's icon, a description and a rights line in black, the
// program's web link and an OK button, labelled from the language file. One program-wide
// object that opens as a modeless window, one window at a time: opening it while a
// window exists does nothing (the window is not brought to the front). F1 in it opens
// the help page. GUI thread only.

#include "keyboard/controls/color_static.h"
#include "keyboard/controls/hyperlink.h"
#include "keyboard/platform/window/dialog.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDC_ABOUT_LINK = 1124;
constexpr UINT IDC_ABOUT_RIGHTS = 1205;
constexpr UINT IDC_ABOUT_DESCRIPTION = 1206;
constexpr UINT IDC_ABOUT_ICON = static_cast<UINT>(-1);
constexpr UINT IDR_PROGRAM_ICON = 128;

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    // Relabels the box in the language of the index when w is the 'LANG' tag; 0.
    LRESULT OnLangMessage(WPARAM w, LPARAM l);
    // Destroys the window when the box is open; TRUE.
    BOOL CloseIfOpen();

    BOOL IsShown() const { return m_bShown; }
    const CHyperLink& GetLink() const { return m_link; }
    const ColorStatic& GetRightsText() const { return m_rights; }
    const ColorStatic& GetDescriptionText() const { return m_description; }

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Refuses a second window while one exists.
    int OnCreate() override;
    void PostNcDestroy() override;

private:
    void Close();

    CHyperLink m_link;
    ColorStatic m_rights;
    ColorStatic m_description;
    BOOL m_bShown = FALSE;
};

// Registers dialog template 100 (done by the first CAboutDlg as well).
void RegisterAboutTemplate();

// The program-wide About box. Made on first use, so that at exit it goes before the window
// layer's tables that it uses. UI thread.
CAboutDlg& ProgramAboutBox();
