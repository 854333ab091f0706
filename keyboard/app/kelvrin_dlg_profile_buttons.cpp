// The profile buttons and the refreshes after the keyboard's own events (its lighting keys and
// its profile key).
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/profile_select.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/program/program_state.h"

void CKelvrinDlg::OnProfileButton(int p) {
    if (!SetLightingProfile(p))
        return;
    LoadLightingFromDevice();
    if (SupportsUserModes()) {
        FillUserModeNames(p);
        LoadUserModeAndUpload();
    }
    ApplyLanguage();
    // A profile change always leaves the panel closed.
    if (m_lighting.panelShown) {
        m_lighting.panelShown = false;
        HideLightingPanel();
    }
    if (GetDeviceProfileIndex() == p)
        return;
    if (!SelectProfile(m_dlgProfile, p))
        return;
    for (int i = 0; i < kLightingProfileCount; ++i)
        FrameButton(IDC_PROFILE_1 + static_cast<UINT>(i)).SetChecked(i == p, TRUE);
    AppGlobals::bSwitchMode.store(0);
    SetSwitchText();
    ShowSwitchStates();
}

void CKelvrinDlg::OnDeviceProfileChanged() {
    std::array<uint8_t, SETTINGS_BLOCK_SIZE> settings{};
    if (DeviceReadSettings(settings.data()) == 1)
        m_settings = settings;
    // A profile byte outside 0 to 2 never becomes the editor's profile: the editor keeps the
    // one it shows, or takes the one the keyboard was switched to.
    const int reported = m_settings[SETTINGS_CURRENT_PROFILE];
    SetLightingProfile(reported);
    if (m_lighting.panelShown) {
        m_lighting.panelShown = false;
        HideLightingPanel();
    }
    if (!SelectProfile(m_dlgProfile, reported))
        return;
    ShowDeviceProfile();
    const int profile = m_lighting.profile;
    if (SupportsUserModes()) {
        for (int p = 0; p < kLightingProfileCount; ++p) {
            SetLightingProfile(p);
            ResetUserModeFile(p);
            FillUserModeNames(p);
            LoadUserMode();
        }
    }
    SetLightingProfile(profile);
}

void CKelvrinDlg::OnReloadTimer() {
    LoadLightingFromDevice();
    ApplyLanguage();
}

void CKelvrinDlg::OnProfileChangedTimer() {
    OnDeviceProfileChanged();
    LoadLightingFromDevice();
    ApplyLanguage();
    OnProfileButton(0);
}
