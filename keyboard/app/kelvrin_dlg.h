#pragma once

// The keyboard program's main dialog: a skinned, shaped dialog that starts hidden in the
// notification area, takes the tagged messages of the device threads and of a later start,
// runs the preview timer, and ends only through its exit path. UI thread, except where said.

#include "keyboard/app/composite_editor.h"
#include "keyboard/app/composite_editor_port.h"
#include "keyboard/app/key_table.h"
#include "keyboard/app/lighting_preview.h"
#include "keyboard/app/lighting_tables.h"
#include "keyboard/app/main_dialog_template.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/app/profile_dialog_port.h"
#include "keyboard/app/session_state.h"
#include "keyboard/controls/base_dialog.h"
#include "keyboard/controls/bitmap_slider.h"
#include "keyboard/controls/color_static.h"
#include "keyboard/controls/png_button.h"
#include "keyboard/controls/skin_color_button.h"
#include "keyboard/controls/tray_icon.h"
#include "keyboard/platform/window/combo_box.h"
#include "keyboard/platform/window/device_port.h"
#include "keyboard/platform/window/edit.h"

#include <array>
#include <cstdint>

struct KeyAssignment;

// Timers of the main window.
constexpr UINT_PTR TIMER_PROGRESS = 1050;
constexpr UINT_PTR TIMER_RELOAD = 1051;
constexpr UINT_PTR TIMER_PREVIEW = 1052;
constexpr UINT_PTR TIMER_PROFILE_CHANGED = 1053;
// Says, once the attach is handled, that an Apply was cut by the keyboard's unplug.
constexpr UINT_PTR TIMER_APPLY_CUT = 1054;
constexpr UINT PREVIEW_FIRST_TICK_MS = 100;
constexpr UINT PREVIEW_TICK_MS = 50;

// The tray icon's callback message and id (also the id of its menu).
constexpr UINT WM_TRAY_CALLBACK = 0x06BD;
constexpr UINT TRAY_ICON_ID = 140;

// The system menu's "About" commands.
constexpr UINT IDM_ABOUTBOX_FIRST = 0x10;
constexpr UINT IDM_ABOUTBOX_LAST = 0x1F;

class CKelvrinDlg : public CBaseDialog, public ProfileDialogPort, public CompositeEditorPort {
public:
    // The start's command line and single-instance checks run here, before any window
    // exists; a start that hands over or kills ends the process in it.
    explicit CKelvrinDlg(CWnd* parent = nullptr);
    ~CKelvrinDlg() override;

    // Enables or disables Apply and keeps the unapplied-changes flag.
    void SetDirty(BOOL dirty);
    BOOL IsDirty() const { return m_bDirty; }

    // The freeing sequence of the exit path; FALSE when a sub-dialog refused to close.
    BOOL PrepareExit();

    // The port through which the device threads reach this dialog's window. Any thread.
    MainWindowPort& MainPort() { return m_mainPort; }

    // The profile dialog, and the button that opens it.
    CKelvrin_DlgProfile& ProfileDialog() { return m_dlgProfile; }
    CPngButton& ProfileManagerButton() { return FrameButton(IDC_PROFILE_MANAGER); }
    // The combined key editor that a key click opens.
    Kelvrin_DlgComposite& CompositeEditor() { return m_dlgComposite; }

    const SessionState& Session() const { return m_session; }
    // The tray icon shown (0 after the exit path) and the one shown while no status icon is.
    UINT CurrentTrayIconId() const { return m_nTrayIconId; }
    UINT NormalTrayIconId() const { return m_nNormalTrayIconId; }

    // A tray-icon change: mode 0 with an id shows it and remembers it as the normal icon,
    // mode 0 with id 0 shows the normal icon again, mode 1 shows the status icon 142; other
    // modes do nothing. The device threads reach it through MainPort(). UI thread.
    void UpdateTrayIcon(int mode, UINT iconId);
    // Ticks of the preview timer 1052, counted whether or not the lighting panel is open (it
    // steps the preview only while it is). The timer runs only while the window is shown.
    int PreviewTicks() const { return m_previewTicks; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    // ---- Apply, default and backup (kelvrin_dlg_apply.cpp) ----
    // The Apply button 1006, also run by OK, the default button, a WM_TIMECHANGE and the Yes of
    // SelectProfile: shows the progress picture, saves the live profile and writes the current
    // profile's keys and macros to the keyboard while there are unapplied changes, then hides
    // the picture. TRUE when nothing is left unapplied; a failure keeps the changes unapplied
    // and Apply enabled.
    BOOL OnApply();
    // The default button 1138: asks, then clears the current profile's keys (and the lighting
    // when the panel is shown) and applies.
    void OnDefault();
    // The button menu's backup: the live profile written to a file the user chooses; a write
    // that fails is shown and keeps the file that was there.
    void OnBackup();
    // The progress picture 1177.
    CStatic& ProgressPicture() { return m_progress; }
    const CTrayIcon& TrayIcon() const { return m_trayIcon; }

    // ---- Profile buttons and device events (kelvrin_dlg_profile_buttons.cpp) ----
    // Profile button 1135 + p: the lighting editor on profile p, its user mode uploaded, the
    // panel closed, then the keyboard switched to p unless it is there already.
    void OnProfileButton(int p);
    // The first step of the keyboard's profile-change event: adopts the keyboard's profile and
    // puts the three user-mode files back to the template.
    void OnDeviceProfileChanged();

    // ---- Skin layout (kelvrin_dlg_skin.cpp) ----
    // Readies DCs 0 to 10 of g_skinDCs to hold the eleven state pictures, each decoded when it
    // is first drawn; the program ends then when a picture object cannot be made.
    void LoadMainSkinPictures();
    // Starts decoding what the first frame shows, before the windows are built: the
    // background and mask, and the faces of the normal and disabled states and the arrows.
    void PrefetchFirstFramePictures();
    // The G keys and the 106 keys at their skin places with their faces.
    void PlaceKeyButtons();
    // The frame buttons with their faces, captions, tooltips and paint callbacks.
    void PlaceFrameButtons();
    // The lighting-panel and status controls at their skin places.
    void PlaceControls();
    // Flip buttons 1130 and 1131: toggles the stored Flip setting, then the enabling.
    void OnFlipButton();
    // F1 to F4 or D1 to D6 enabled by the Flip setting, and the face of "FLIP_0".
    void UpdateFlipEnabling();
    // The arrow buttons' faces: a state below 2 is remembered, 2 or above uses the remembered
    // one; with set the shown flag becomes value; a shown arrow gets its face.
    void SetLeftArrowSkin(int state, BOOL set, BOOL value);
    void SetRightArrowSkin(int state, BOOL set, BOOL value);
    // What a painted frame button, or the Enter key, repaints next.
    void OnFramePaint(HWND button, BOOL normalImageDrawn);

    // ---- Drawn keys and Switch mode (kelvrin_dlg_keys.cpp) ----
    // A key or G key click: the composite editor (not while no keyboard profile is known), or
    // in Switch mode the key's mark; -1 for an id that is neither.
    int OnKeyButton(UINT id);
    // A drawn key's five faces as placed (normal, hover, pressed, normal, disabled).
    void RestoreKeyFaces(CPngButton& button);
    void OnSwitch();
    // The Switch button's caption style, then its caption.
    void InitSwitchButton();
    void SetSwitchText();
    // Every G key and key button into or out of toggle mode with its mark.
    void ShowSwitchStates();
    // Every key, G key and Fn framed in its colour of the lighting editor's profile.
    void ShowKeyColors();
    // The per-profile marks: the key's colour equals the loaded base colour.
    void MarkKeysWithPaintColour();
    // The keyboard's profile on the profile buttons and as the lighting editor's profile.
    void ShowDeviceProfile();

    // ---- Key marks and tooltips (kelvrin_dlg_tooltips.cpp) ----
    void RefreshKeyTooltips();
    void RefreshKeyButtons();
    // Clears the current profile's G-key and key assignments and marks the change.
    void ResetAllKeyAssignments();
    // Shows the button of a layer record index (0 to 511) as unassigned.
    void ResetKeyTooltip(int recordIndex);

    CPngButton& KeyButton(int position) { return m_keyButtons[static_cast<size_t>(position)]; }
    CPngButton& GKeyButton(int n) { return m_gKeyButtons[static_cast<size_t>(n)]; }
    CPngButton& ExtraKeyButton(int n) { return m_extraKeyButtons[static_cast<size_t>(n)]; }
    // The frame button with that id (the first one for an id that is not a frame button).
    CPngButton& FrameButton(UINT id);
    // The key, G key, D key or frame button with that id; null for another id.
    CPngButton* FindImageButton(UINT id);

    // ---- Lighting editor (kelvrin_dlg_lighting.cpp) ----
    // True when the keyboard's effect list holds the per-key effect 20.
    bool SupportsUserModes() const;
    // Reads the settings block and the three lighting records and decodes the shown profile's
    // record; 0, or -1 (nothing else changed but an empty effect combo and effect list) when
    // the settings block cannot be read. "DengCheck" of lqtb.ini tells whether the panel is
    // shown.
    int LoadLightingFromDevice();
    // The panel's general refresh: the effect combo from the effect list, then the whole state
    // on the controls, which of them are shown, and where the direction group sits.
    void ApplyLanguage();
    // The panel switch 1167: closes the panel, or opens it once SelectProfile agrees.
    void OnLightOnOff();
    // Closes the panel's controls and gives the keys their key-editor look back (callers clear
    // panelShown themselves).
    void HideLightingPanel();
    // One-time set-up of the sliders, colour buttons and the progress picture.
    void InitLightingControls();
    // Loads the panel's pictures from the main skin folder.
    void LoadControlBitmaps();
    // Shows or hides every panel control by the effect's visibility set (effect 0: all
    // hidden).
    void ApplyVisibility(int effect);
    // The direction label and pictures at the places of the effect's group, the group's
    // pictures showing direction.
    void PlaceDirectionGroup(int effect);
    void ShowDirectionPictures(int effect, int direction);
    // The two slider faces and positions for brightness and speed.
    void ShowBrightness(int brightness);
    void ShowSpeed(int speed);
    // The report-rate buttons with the button of rate checked.
    void ShowReportRate(int rate);
    // The multicolour pictures 1156 and 1175.
    void ShowMulticolor(bool on);
    // The colour-choice pictures with the one of choice selected.
    void ShowColorChoice(int choice);
    // A picture control's bitmap from the panel's pictures (null: blank).
    void SetPicture(UINT id, const char16_t* picture);

    // ---- Lighting handlers (kelvrin_dlg_lighting_handlers.cpp) ----
    // Each writes its field of the shown profile's record in a batch of its own and returns
    // the batch end's result (0 without a keyboard); the state and the pictures change all the
    // same and no failure is shown.
    // WM_BITMAPSLIDER_POS of the brightness or speed slider: its face, then the value unless
    // it is the one the state holds. Positions outside 0 to 5 are clamped. Always 0.
    LRESULT OnSliderPos(WPARAM id, LPARAM position);
    // Report-rate button n (0 to 3), also while the panel is closed; written every time.
    int OnReportRate(int n);
    // Direction picture 1149 (first: 255) or 1150 (0), pictures of the selected effect's group.
    int OnDirection(bool first);
    // Colour button 1152 or 1155 after a pick (no colour: its automatic one): multicolour off
    // and the colour, one batch; both colour buttons show it.
    int OnEffectColor(UINT button);
    int OnMulticolorToggle();
    // Colour-choice picture n (0 to 3) of effect 17.
    int OnColorChoice(int n);
    // The effect combo's selection: keys cleared, the code (and the multicolour byte for the
    // effects that have it) written, the effect's controls shown and the preview restarted.
    int OnSelchangeEffect();
    // RGB field 0 to 2 (1208 to 1210): a number above 255 shows as 255; no number stays.
    void OnRgbEditChange(int field);
    // Web button n (0 to 2): its https address, opened without a shell; false when refused.
    bool OnWebLink(int n);
    // The factory lighting of the shown profile: effect 1, the controls, the user-mode
    // template where supported, then the 35-byte factory record in a batch of its own.
    int ResetLightingToDefaults();

    // ---- Lighting preview (kelvrin_dlg_preview.cpp) ----
    // One preview tick of the shown effect on the key buttons' borders.
    void PreviewStep();
    LightingPreview& Preview() { return m_preview; }
    // Set once the preview was restarted for the effect shown; an effect choice clears it.
    BOOL PreviewRestarted() const { return m_previewReset; }

    // ---- Per-key colours and user modes (kelvrin_dlg_user_modes.cpp) ----
    // A drawn key clicked while the panel is open: paints it with the tool's colour.
    void OnKeyColorClick(UINT id);
    // Every key, G key and Fn without colour frame and not checked.
    void ResetKeyColors();
    // The selected user mode of the lighting profile into the colour copy, marks and colours.
    void LoadUserMode();
    // The same, then the profile's colours to the keyboard in one batch.
    void LoadUserModeAndUpload();
    // Every marked key of the lighting profile takes colour; then the upload.
    void ColorMarkedKeys(COLORREF colour);
    // userMode, the loaded colours and the tool on the user-mode controls.
    void SyncUserModeControls();
    void OnPaintColor();
    void OnBaseColor();
    void OnToolPick(UINT picture);
    // The settings block, the user modes and the lighting records read again, the user mode
    // uploaded; 0, or -1 when the settings block cannot be read.
    int ReloadUserModes();
    // Combo 1198 emptied and filled with the profile's ten mode names. (Putting a profile's
    // file back to the template is ResetUserModeFile.)
    void FillUserModeNames(int profile);
    // Combo 1198: a chosen user mode, and its name edited.
    void OnUserModeSelect();
    void OnUserModeRename();

    LightingUiState& Lighting() { return m_lighting; }
    const EffectComboTable& EffectTable() const { return m_effectTable; }
    const LightingRecordCopy& LightingRecords() const { return m_lightingRecords; }
    // The lighting profile, 0 to 2; FALSE (nothing changed) for any other value.
    BOOL SetLightingProfile(int profile);
    int LightingProfile() const { return m_lighting.profile; }
    // The per-key colour copy (3 profiles x 512 bytes, RGB per LED).
    std::array<uint8_t, 3 * 512>& PerKeyColors() { return m_perKeyColors; }
    // The user-mode editing state.
    int& UserMode() { return m_userMode; }
    int& UserTool() { return m_userTool; }
    COLORREF& BaseColor() { return m_baseColor; }
    COLORREF& PaintColor() { return m_paintColor; }
    COLORREF& LoadedBaseColor() { return m_loadedBaseColor; }
    COLORREF& LoadedPaintColor() { return m_loadedPaintColor; }
    CComboBox& EffectCombo() { return m_effectCombo; }
    CComboBox& UserModeCombo() { return m_userModeCombo; }
    CBitmapSlider& BrightnessSlider() { return m_brightnessSlider; }
    CBitmapSlider& SpeedSlider() { return m_speedSlider; }
    // The colour button with that id (1152, 1155, 1158, 1160, 1162, 1187, 1191); null else.
    CSkinColorBtn* ColorButton(UINT id);
    // The picture control with that id; null for another id.
    CStatic* PictureControl(UINT id);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL ShowsWhenModalStarts() const override { return FALSE; }
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    void OnTimer(UINT_PTR id) override;
    void OnSysCommand(UINT id, LPARAM l) override;

private:
    // ---- The profile dialog's port (kelvrin_dlg_profiles.cpp) ----
    void MarkUnapplied(bool unapplied) override;
    bool HasUnapplied() const override;
    // Button 1005: the live profile's name ("DEFAULT_PROFILE_NAME" while the profile is
    // unknown) as caption, "PROFILE_TIP" and the name as tooltip.
    void UpdateProfileButtonCaption(int profile) override;
    // The click of button 1006; true when that left nothing unapplied.
    bool ApplyPending() override;

    // ---- The key editor's port (kelvrin_dlg_keys.cpp) ----
    void MarkMainDirty() override;
    bool KeyScreenRect(UINT controlId, Rect* rect) override;
    void RestoreKeyFacesOf(UINT controlId) override;
    void SetKeyChecked(UINT controlId, bool checked) override;
    void ShowKeyUnassigned(int layerRecord) override;
    void RefreshKeyMarks() override;

    // WM_SHOWWINDOW: arms the preview timer for its first tick, or stops it.
    void OnShowWindow(bool shown);
    LRESULT OnInitDone(WPARAM tag, LPARAM l);
    LRESULT OnOpenMessage(WPARAM tag, LPARAM l);
    LRESULT OnKillMessage(WPARAM tag, LPARAM l);
    LRESULT OnLangMessage(WPARAM tag, LPARAM l);
    LRESULT OnProfileMessage(WPARAM tag, LPARAM l);
    LRESULT OnCloseSubDialogs(WPARAM w, LPARAM l);
    LRESULT OnSessionChange(WPARAM code, LPARAM l);

    // Tray and menu commands.
    void OnShowWindowCommand();
    void OnAboutCommand();
    void OnExitCommand();
    void OnButtonMenu();
    // Shows the icon unless it is the one shown.
    void SetTrayIcon(UINT iconId);

    void OnLinkButton();
    void OnHelpButton();
    void OnCloseButton();
    void OnMacroButton();
    // Hides the window into the tray; without a tray icon, minimises it instead.
    void PutAway();
    void OnMinimizeButton();
    // The profile commands: the profile dialog (1005) and the restore of a backup (0x8008);
    // FALSE for another command.
    BOOL OnProfileCommand(UINT id);
    void OnProfileManager();
    void OnRestore();
    // The exit command, the Close button and WM_MAIN_KILL.
    void RunExitPath();

    // Timer 1050: the next frame of the progress picture.
    void OnProgressFrame();
    // Timers 1051 and 1053: the refreshes after the keyboard's events.
    void OnReloadTimer();
    void OnProfileChangedTimer();

    // The key buttons follow every load that replaces the live profile.
    void InstallProfileLoadHandlers();
    // Routes a lighting-panel command; FALSE for an id that is none of them.
    BOOL OnLightingCommand(UINT id, UINT code);
    // The key button (key, G key or Fn) of a control id; null for another id.
    CPngButton* KeyColorButton(UINT id);
    // The lighting profile's colours of LEDs 0 to 143 to the keyboard, one batch.
    void UploadKeyColors();
    // Reads the three lighting records inside the caller's batch.
    void ReadLightingRecords();
    // Decodes the lighting profile's record and reads "DengCheck".
    void DecodeShownRecord();
    // Empties the effect combo and list, reads the settings block and, in one batch, the user
    // modes (when withUserModes and the keyboard has them) and the lighting records, then
    // decodes the shown record; 0, or -1 when the settings block cannot be read.
    int ReadLightingState(bool withUserModes);

    std::array<CPngButton, kFrameButtonCount> m_frameButtons;
    std::array<CPngButton, kKeyListCount> m_keyButtons;
    std::array<CPngButton, kGKeyCount> m_gKeyButtons;
    std::array<CPngButton, 6> m_extraKeyButtons;  // D1 to D6
    // The web buttons 1219 to 1221: image buttons whose look is the background's.
    std::array<CPngButton, 3> m_webButtons;
    // The lighting editor.
    LightingUiState m_lighting;
    EffectComboTable m_effectTable;
    LightingRecordCopy m_lightingRecords{};
    std::array<uint8_t, 44> m_settings{};
    std::array<uint8_t, 3 * 512> m_perKeyColors{};
    int m_userMode = 0;
    int m_userTool = 0;
    COLORREF m_baseColor = 0;
    COLORREF m_paintColor = 0;
    COLORREF m_loadedBaseColor = 0;
    COLORREF m_loadedPaintColor = 0;
    std::array<ColorStatic, std::size(kLightingLabelIds)> m_lightingLabels;
    std::array<CStatic, std::size(kLightingPictureIds)> m_lightingPictures;
    std::array<CSkinColorBtn, std::size(kLightingColorButtonIds)> m_colorButtons;
    CBitmapSlider m_brightnessSlider;
    CBitmapSlider m_speedSlider;
    CComboBox m_effectCombo;
    CComboBox m_userModeCombo;
    int m_leftArrowState = 0;
    int m_rightArrowState = 0;
    std::array<CEdit, 3> m_colourEdits;  // red, green and blue of the lighting colour
    CStatic m_progress;
    WindowMainPort m_mainPort;
    CTrayIcon m_trayIcon;
    HICON m_hIcon = nullptr;
    BOOL m_bDirty = FALSE;
    // Set when an Apply's upload failed, until the changes are written or dropped: the keyboard
    // may hold a half-written batch, so the next attach keeps the live profile (the user's
    // edits) instead of reading it back from the keyboard.
    bool m_applyCut = false;
    UINT m_nTrayIconId = 0;
    UINT m_nNormalTrayIconId = 128;
    SessionState m_session;
    BOOL m_previewReset = FALSE;
    LightingPreview m_preview;
    int m_previewTicks = 0;
    CKelvrin_DlgProfile m_dlgProfile{*this, this};
    Kelvrin_DlgComposite m_dlgComposite{*this, this};
};
