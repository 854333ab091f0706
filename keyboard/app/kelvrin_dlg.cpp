#include "keyboard/app/kelvrin_dlg.h"

#include "keyboard/app/about_dialog.h"
#include "keyboard/app/firmware_prompt.h"
#include "keyboard/app/program_resources.h"
#include "keyboard/app/single_instance.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/shell_open.h"
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/link_address.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <mutex>

namespace {

// Lighting-panel labels: control and the LIGHT key of its text (null: the fixed "RGB").
struct LabelRow {
    UINT id;
    const char16_t* lightKey;
};
constexpr LabelRow kLightingLabels[] = {
    {1207, nullptr},  {1204, u"Usb"},   {1171, u"Deng"},  {1172, u"Light"}, {1148, u"FX"},
    {1166, u"Speed"}, {1151, u"Color"}, {1154, u"Color"}, {1159, u"Color"}, {1161, u"JColor"},
    {1173, u"DC"},    {1176, u"DC"},    {1163, u"Tool"},
};

// Button captions from the language file.
struct CaptionRow {
    UINT id;
    const char16_t* textKey;
};
constexpr CaptionRow kButtonCaptions[] = {
    {IDC_PROFILE_1, u"PROFILE_1"}, {IDC_PROFILE_2, u"PROFILE_2"},     {IDC_PROFILE_3, u"PROFILE_3"},
    {IDC_MACRO, u"PROFILE_MACRO"}, {IDC_DEFAULT, u"PROFILE_DEFAULT"}, {IDOK, u"PROFILE_OK"},
    {IDCANCEL, u"PROFILE_CANCLE"}, {IDC_APPLY, u"PROFILE_APPLY"},
};

// Tooltips of the frame buttons.
constexpr CaptionRow kButtonTips[] = {
    {IDC_MINIMIZE, u"MAIN_MINIMIZE_PROMPT"},
    {IDC_MENU, u"MAIN_MENU_PROMPT"},
    {IDC_CLOSE, u"MAIN_CLOSE_PROMPT"},
};

constexpr char16_t kCaptionFace[] = u"Arial Unicode MS";

// The key buttons a click paints while the lighting panel is open: 1010 to 1120 and the two
// keys of the second row of ids.
constexpr UINT kPaintedKeyFirstId = 1010;
constexpr UINT kPaintedKeyLastId = 1120;
constexpr UINT kExtraKeyRowFirstId = 1199;
constexpr UINT kExtraKeyRowLastId = 1200;

}  // namespace

CKelvrinDlg::CKelvrinDlg(CWnd* parent)
    : CBaseDialog(IDD_KELVRIN_DIALOG, parent, g_mainIniPath.c_str(), g_mainSkinFolder.c_str()),
      m_mainPort([] { return AppGlobals::hMainWnd.load(); },
                 [this](BOOL statusIcon, UINT iconId) {
                     UpdateTrayIcon(static_cast<int>(statusIcon), iconId);
                 }) {
    RegisterMainDialogTemplate();
    RegisterProgramIcons(g_programDir);
    RegisterProgramMenus();
    m_hIcon = LoadIcon(IDI_PROGRAM);
    RunStartChecks(WideArguments());
    m_bDirty = FALSE;
}

CKelvrinDlg::~CKelvrinDlg() = default;

void CKelvrinDlg::InstallProfileLoadHandlers() {
    ProfileLoadHandlers handlers;
    handlers.refreshKeyButtons = [] {
        if (CKelvrinDlg* dlg = AppGlobals::pMainDlg.load())
            dlg->RefreshKeyButtons();
    };
    handlers.clearUnappliedChanges = [] {
        if (CKelvrinDlg* dlg = AppGlobals::pMainDlg.load())
            dlg->SetDirty(FALSE);
    };
    SetProfileLoadHandlers(handlers);
}

CPngButton& CKelvrinDlg::FrameButton(UINT id) {
    const auto* it = std::find(std::begin(kFrameButtonIds), std::end(kFrameButtonIds), id);
    return m_frameButtons[static_cast<size_t>(it - std::begin(kFrameButtonIds)) %
                          m_frameButtons.size()];
}

void CKelvrinDlg::DoDataExchange(CDataExchange* dx) {
    CBaseDialog::DoDataExchange(dx);
    for (int i = 0; i < kFrameButtonCount; ++i)
        DDX_Control(dx, kFrameButtonIds[i], m_frameButtons[static_cast<size_t>(i)]);
    for (int i = 0; i < kKeyListCount; ++i)
        DDX_Control(dx, g_keyButtons[i].controlId, KeyButton(i));
    for (int n = 0; n < kGKeyCount; ++n)
        DDX_Control(dx, kGKeyIds[n], GKeyButton(n));
    for (int n = 0; n < static_cast<int>(m_extraKeyButtons.size()); ++n)
        DDX_Control(dx, kExtraKeyFirstId + static_cast<UINT>(n), ExtraKeyButton(n));
    for (size_t n = 0; n < m_webButtons.size(); ++n)
        DDX_Control(dx, IDC_WEB_FIRST + static_cast<UINT>(n), m_webButtons[n]);
    for (size_t i = 0; i < m_colourEdits.size(); ++i)
        DDX_Control(dx, IDC_COLOUR_EDIT_FIRST + static_cast<UINT>(i), m_colourEdits[i]);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    for (size_t i = 0; i < m_lightingLabels.size(); ++i)
        DDX_Control(dx, kLightingLabelIds[i], m_lightingLabels[i]);
    for (size_t i = 0; i < m_lightingPictures.size(); ++i)
        DDX_Control(dx, kLightingPictureIds[i], m_lightingPictures[i]);
    for (size_t i = 0; i < m_colorButtons.size(); ++i)
        DDX_Control(dx, kLightingColorButtonIds[i], m_colorButtons[i]);
    DDX_Control(dx, IDC_BRIGHTNESS_SLIDER, m_brightnessSlider);
    DDX_Control(dx, IDC_SPEED_SLIDER, m_speedSlider);
    DDX_Control(dx, IDC_EFFECT_COMBO, m_effectCombo);
    DDX_Control(dx, IDC_USER_MODE_COMBO, m_userModeCombo);
}

void CKelvrinDlg::SetDirty(BOOL dirty) {
    m_bDirty = dirty;
    if (!dirty)
        m_applyCut = false;
    CPngButton& apply = FrameButton(IDC_APPLY);
    if (apply.IsWindow())
        apply.EnableWindow(dirty);
}

BOOL CKelvrinDlg::OnInitDialog() {
    // Every caption, label and tip of the set-up from one reading of the language file.
    LanguageTextSnapshot texts;
    CBaseDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // Frameless windows have no system menu here: the About box is reached from the tray.
    AppGlobals::hMainWnd.store(m_hWnd);
    AppGlobals::pMainDlg.store(this);
    AppGlobals::nDeviceProfile.store(-1);
    // Hides the window once the loop runs; posted before the device threads start, so that
    // the open request of an attach found during the start is handled after it.
    PostMessage(WM_MAIN_INIT, MAIN_TAG_INIT, 0);
    StartDeviceThreads(&m_mainPort);

    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        for (KeyText& text : g_profile.keyTexts)
            text = KeyText{};
        g_profile.textTotal = 0;
    }
    CreateDefaultProfileFile(u"", 0, true);
    SetDirty(FALSE);
    InstallProfileLoadHandlers();

    LoadMainSkinPictures();
    LoadLinkUrl(g_mainIniPath);
    PlaceKeyButtons();
    PlaceFrameButtons();
    // The per-user settings file and user lighting-mode prefix, then the per-user folder with
    // its lighting-mode files.
    BuildUserDataPaths();
    EnsureProfileFolder();
    LoadControlBitmaps();
    PlaceControls();
    InitLightingControls();

    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    // The tag by which a later start finds this window.
    SetWindowLongPtr(m_hWnd, GWL_USERDATA, MAIN_WINDOW_TAG);
    ModifyStyle(0, WS_MINIMIZEBOX | WS_SYSMENU);
    SetWindowText(LoadLangText(u"MAIN_CAPTION", GetLanguageIndex()));
    // Events a killed instance left behind would be opened, not made, and so never removed.
    if (AppGlobals::hMutex.load() != nullptr)
        RemoveUnheldNamedEvents();
    CreateNamedEvents();
    AppGlobals::bSwitchMode.store(0);
    InitSwitchButton();
    // Without a tray host the icon is missing and everything else works.
    m_trayIcon.CreateTrayIcon(this, WM_TRAY_CALLBACK,
                              LoadLangText(u"KEYBOARD_TRAY_DESC", GetLanguageIndex()).c_str(),
                              m_hIcon, TRAY_ICON_ID);
    m_nTrayIconId = IDI_PROGRAM;
    NotifyLanguageChanged(GetLanguageIndex());
    // The preview timer runs while the window is shown (OnShowWindow): hidden in the tray, the
    // program stays idle.
    if (IsWindowVisible())
        SetTimer(TIMER_PREVIEW, PREVIEW_FIRST_TICK_MS);
    // The first frame's pictures are all loaded by now; one a skin did not use goes.
    DropPicturePrefetches();
    return TRUE;
}

// ---- Private messages ----------------------------------------------------------------------

LRESULT CKelvrinDlg::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_MAIN_INIT:
            return OnInitDone(w, l);
        case WM_MAIN_OPEN:
            return OnOpenMessage(w, l);
        case WM_MAIN_KILL:
            return OnKillMessage(w, l);
        case WM_MAIN_LANG:
            return OnLangMessage(w, l);
        case WM_MAIN_PROFILE:
            return OnProfileMessage(w, l);
        case WM_MAIN_CLOSEDLGS:
            return OnCloseSubDialogs(w, l);
        case WM_WTSSESSION_CHANGE:
            return OnSessionChange(w, l);
        case WM_HELP:
            OpenHelpPage();
            return TRUE;
        case WM_BITMAPSLIDER_POS:
            return OnSliderPos(w, l);
        case WM_SHOWWINDOW:
            OnShowWindow(w != 0);
            return 0;
        default:
            return CBaseDialog::WindowProc(msg, w, l);
    }
}

void CKelvrinDlg::OnShowWindow(bool shown) {
    if (shown) {
        SetTimer(TIMER_PREVIEW, PREVIEW_FIRST_TICK_MS);
        return;
    }
    KillTimer(TIMER_PREVIEW);
    // Hidden, the window draws no face or background: they are decoded again when it is shown.
    ReleaseMainSkinPictures();
    ReleaseSkinBitmapsWhileHidden();
}

LRESULT CKelvrinDlg::OnInitDone(WPARAM tag, LPARAM) {
    if (MainMessageTagMatches(WM_MAIN_INIT, tag))
        ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CKelvrinDlg::OnOpenMessage(WPARAM tag, LPARAM) {
    if (!MainMessageTagMatches(WM_MAIN_OPEN, tag))
        return 0;
    OnShowWindowCommand();
    CheckFirmwareVersion();
    return 0;
}

LRESULT CKelvrinDlg::OnKillMessage(WPARAM tag, LPARAM) {
    if (MainMessageTagMatches(WM_MAIN_KILL, tag))
        RunExitPath();
    return 0;
}

LRESULT CKelvrinDlg::OnLangMessage(WPARAM tag, LPARAM l) {
    if (!MainMessageTagMatches(WM_MAIN_LANG, tag))
        return 0;
    const int language = static_cast<int>(l);
    CAboutDlg& about = ProgramAboutBox();
    if (about.IsWindow())
        about.SendMessage(WM_MAIN_LANG, tag, l);
    if (m_dlgComposite.IsWindow())
        m_dlgComposite.SendMessage(WM_MAIN_LANG, tag, l);
    for (const CaptionRow& tip : kButtonTips) {
        CPngButton& button = FrameButton(tip.id);
        button.DestroyTooltip();
        button.SetTooltipText(LoadLangText(tip.textKey, language), TRUE);
    }
    for (const LabelRow& label : kLightingLabels) {
        if (CWnd* item = GetDlgItem(label.id))
            item->SetWindowText(label.lightKey ? LoadLightText(label.lightKey, language) : u"RGB");
    }
    for (const CaptionRow& caption : kButtonCaptions) {
        CPngButton& button = FrameButton(caption.id);
        button.SetWindowText(LoadLangText(caption.textKey, language));
        button.SetCaptionStyle(TRUE, 10, kCaptionFace, 0xFFFFFF, 0x0082FF, 0x049BFF, 0x7F7F7F,
                               0xFFFFFF, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return 0;
}

LRESULT CKelvrinDlg::OnProfileMessage(WPARAM tag, LPARAM) {
    if (!MainMessageTagMatches(WM_MAIN_PROFILE, tag))
        return 0;
    LanguageTextSnapshot texts;
    if (m_applyCut) {
        // Sent by the monitor thread, which waits: the message box comes from a timer.
        SetDirty(TRUE);
        SetTimer(TIMER_APPLY_CUT, 0);
    } else {
        LoadCurrentProfile(false);
    }
    ShowDeviceProfile();
    ReloadUserModes();
    ApplyLanguage();
    if (SupportsUserModes())
        MarkKeysWithPaintColour();
    return 0;
}

LRESULT CKelvrinDlg::OnCloseSubDialogs(WPARAM, LPARAM) {
    ProgramAboutBox().CloseIfOpen();
    m_dlgProfile.CloseIfOpen();
    m_dlgComposite.CloseIfOpen();
    if (CWnd* combo = GetDlgItem(IDC_EFFECT_COMBO))
        combo->SetFocus();
    if (CWnd* first = GetDlgItem(IDC_PROFILE_1))
        first->SetFocus();
    return 0;
}

LRESULT CKelvrinDlg::OnSessionChange(WPARAM code, LPARAM) {
    OnSessionChangeCode(m_session, code);
    return 0;
}

// ---- Input, commands and timers ------------------------------------------------------------

BOOL CKelvrinDlg::PreTranslateMessage(MSG* msg) {
    // Nothing outside the process can post this.
    if (msg->message == WM_TIMECHANGE && msg->hwnd == m_hWnd)
        OnApply();
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            return TRUE;
        if (msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) {
            CWnd* focus = CWnd::GetFocus();
            if (focus && focus->GetDlgCtrlID() == IDC_EFFECT_COMBO && focus->GetParent() == this)
                return TRUE;
        }
    }
    return CBaseDialog::PreTranslateMessage(msg);
}

BOOL CKelvrinDlg::OnLightingCommand(UINT id, UINT code) {
    if (id == IDC_USER_MODE_COMBO) {
        if (code == CBN_SELCHANGE)
            OnUserModeSelect();
        else if (code == CBN_EDITCHANGE)
            OnUserModeRename();
        else
            return FALSE;
        return TRUE;
    }
    if (id == IDC_EFFECT_COMBO && code == CBN_SELCHANGE) {
        OnSelchangeEffect();
        return TRUE;
    }
    if (id >= IDC_COLOUR_EDIT_FIRST && id < IDC_COLOUR_EDIT_FIRST + m_colourEdits.size()) {
        if (code != EN_CHANGE)
            return FALSE;
        OnRgbEditChange(static_cast<int>(id - IDC_COLOUR_EDIT_FIRST));
        return TRUE;
    }
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
        case IDC_REPORT_1:
            OnReportRate(0);
            return TRUE;
        case IDC_REPORT_2:
        case IDC_REPORT_3:
        case IDC_REPORT_4:
            OnReportRate(static_cast<int>(id - IDC_REPORT_2) + 1);
            return TRUE;
        case IDC_DIRECTION_FIRST:
        case IDC_DIRECTION_SECOND:
            OnDirection(id == IDC_DIRECTION_FIRST);
            return TRUE;
        case IDC_EFFECT_COLOUR:
        case IDC_OTHER_COLOUR:
            OnEffectColor(id);
            return TRUE;
        case IDC_OTHER_MULTICOLOUR:
        case IDC_EFFECT_MULTICOLOUR:
            OnMulticolorToggle();
            return TRUE;
        case IDC_COLOUR_CHOICE_FIRST:
        case IDC_COLOUR_CHOICE_FIRST + 1:
        case IDC_COLOUR_CHOICE_FIRST + 2:
        case IDC_COLOUR_CHOICE_FIRST + 3:
            OnColorChoice(static_cast<int>(id - IDC_COLOUR_CHOICE_FIRST));
            return TRUE;
        case IDC_WEB_FIRST:
        case IDC_WEB_FIRST + 1:
        case IDC_WEB_FIRST + 2:
            OnWebLink(static_cast<int>(id - IDC_WEB_FIRST));
            return TRUE;
        case IDC_PANEL_SWITCH:
            OnLightOnOff();
            return TRUE;
        case IDC_PAINT_COLOUR:
            OnPaintColor();
            return TRUE;
        case IDC_BASE_COLOUR:
            OnBaseColor();
            return TRUE;
        case IDC_PAINT_TOOL:
        case IDC_BASE_TOOL:
            OnToolPick(id);
            return TRUE;
        default:
            break;
    }
    // While the panel is open a key click paints the key; Fn does nothing otherwise.
    const bool key = (id >= kPaintedKeyFirstId && id <= kPaintedKeyLastId) ||
                     id == kExtraKeyRowFirstId || id == kExtraKeyRowLastId;
    if (m_lighting.panelShown && (key || id == IDC_FN_KEY)) {
        OnKeyColorClick(id);
        return TRUE;
    }
    return id == IDC_FN_KEY;
}

BOOL CKelvrinDlg::OnCommand(WPARAM w, LPARAM l) {
    const UINT code = HIWORD(w);
    if (OnLightingCommand(LOWORD(w), code))
        return TRUE;
    if (code != BN_CLICKED)
        return CBaseDialog::OnCommand(w, l);
    if (OnProfileCommand(LOWORD(w)))
        return TRUE;
    switch (LOWORD(w)) {
        case IDC_LINK:
            OnLinkButton();
            return TRUE;
        case IDC_HELP_BUTTON:
            OnHelpButton();
            return TRUE;
        case IDC_MINIMIZE:
            OnMinimizeButton();
            return TRUE;
        case IDC_CLOSE:
            OnCloseButton();
            return TRUE;
        case ID_TRAY_OPEN:
            OnShowWindowCommand();
            return TRUE;
        case ID_TRAY_ABOUT:
            OnAboutCommand();
            return TRUE;
        case ID_TRAY_EXIT:
            OnExitCommand();
            return TRUE;
        case IDC_MENU:
            OnButtonMenu();
            return TRUE;
        case ID_MENU_BACKUP:
            OnBackup();
            return TRUE;
        case IDC_APPLY:
            OnApply();
            return TRUE;
        case IDC_DEFAULT:
            OnDefault();
            return TRUE;
        case IDC_PROFILE_1:
        case IDC_PROFILE_2:
        case IDC_PROFILE_3:
            OnProfileButton(static_cast<int>(LOWORD(w) - IDC_PROFILE_1));
            return TRUE;
        case IDC_LOCK_AB:
            return TRUE;
        case IDC_MACRO:
            OnMacroButton();
            return TRUE;
        case IDC_FLIP_1:
        case IDC_FLIP_2:
            OnFlipButton();
            return TRUE;
        case IDC_SWITCH:
            OnSwitch();
            return TRUE;
        default:
            // The drawn keys and G keys; while the lighting panel is shown a key click will
            // go to its colour tool instead. OK and Cancel go on to the dialog's routing.
            if (OnKeyButton(LOWORD(w)) >= 0)
                return TRUE;
            return CBaseDialog::OnCommand(w, l);
    }
}

void CKelvrinDlg::OnOK() {
    // A failed Apply keeps the window up, its Apply button enabled.
    if (OnApply())
        ShowWindow(SW_HIDE);
}

void CKelvrinDlg::OnCancel() {
    PutAway();
}

void CKelvrinDlg::PutAway() {
    if (m_trayIcon.IsShown()) {
        ShowWindow(SW_HIDE);
        return;
    }
    // Without a tray icon a hidden window could be reached only by starting klavion again: it
    // is minimised with its taskbar entry, which the desktop's task list shows.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    ShowWindow(SW_MINIMIZE);
}

void CKelvrinDlg::OnLinkButton() {
    // Only a web address is opened; anything else the skin names is refused.
    OpenWebAddress(g_linkUrl);
}

void CKelvrinDlg::OnCloseButton() {
    RunExitPath();
}

void CKelvrinDlg::OnMacroButton() {
    // The key click of the ninth G key, whose editor edits macros only.
    OnKeyButton(kGKeyIds[kGKeyCount - 1]);
}

void CKelvrinDlg::OnHelpButton() {
    OpenHelpPage();
}

void CKelvrinDlg::OnMinimizeButton() {
    PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CKelvrinDlg::OnSysCommand(UINT id, LPARAM l) {
    if (id >= IDM_ABOUTBOX_FIRST && id <= IDM_ABOUTBOX_LAST) {
        OnAboutCommand();
        return;
    }
    if (id == SC_MINIMIZE && !m_trayIcon.IsShown()) {
        PutAway();
        return;
    }
    CBaseDialog::OnSysCommand(id, l);
}

void CKelvrinDlg::OnTimer(UINT_PTR id) {
    switch (id) {
        case TIMER_PROGRESS:
            OnProgressFrame();
            break;
        case TIMER_RELOAD:
            KillTimer(id);
            OnReloadTimer();
            break;
        case TIMER_PREVIEW:
            KillTimer(id);
            ++m_previewTicks;
            if (m_lighting.panelShown) {
                if (!m_previewReset) {
                    m_preview.PreviewReset();
                    m_previewReset = TRUE;
                }
                PreviewStep();
            }
            // Armed only once the step is done: a slow machine slows the preview down.
            if (IsWindowVisible())
                SetTimer(TIMER_PREVIEW, PREVIEW_TICK_MS);
            break;
        case TIMER_PROFILE_CHANGED:
            KillTimer(id);
            OnProfileChangedTimer();
            break;
        case TIMER_APPLY_CUT: {
            KillTimer(id);
            // Not waited for: the tray icon and the window stay at the user's hand.
            GetMessageBoxService()->ShowNotice(
                m_hWnd, LoadLangText(u"MAIN_APPLY_UNPLUGGED", GetLanguageIndex()), kAppTitle);
            break;
        }
        default:
            break;
    }
    Default();
}

// ---- Exit ----------------------------------------------------------------------------------

void CKelvrinDlg::RunExitPath() {
    // A box or file dialog left open would hold its nested loop, and with it the process,
    // until someone answered it: the session's end and "/Kill" do not wait for that.
    EndOpenBoxesAndDialogs();
    ShowWindow(SW_HIDE);
    if (!PrepareExit())
        return;
    CBaseDialog::OnCancel();
}

BOOL CKelvrinDlg::PrepareExit() {
    if (!ProgramAboutBox().CloseIfOpen() || !m_dlgProfile.CloseIfOpen() ||
        !m_dlgComposite.CloseIfOpen())
        return FALSE;
    CloseInstanceMutex();
    CloseNamedEvents();
    m_trayIcon.RemoveTrayIcon();
    m_nTrayIconId = 0;
    SetProfileLoadHandlers({});
    SetDirty(FALSE);
    ClearLiveProfile();
    ClearAppliedProfile();
    return TRUE;
}
