#pragma once

// The profile dialog (template 131): a skinned dialog with the list of profile files, one
// check box per row for the keyboard profile to activate, and Add, Load, Delete and Apply.
// A member of the main dialog, shown modally by its profile button; it reaches the main
// dialog through its port only. UI thread only.

#include "keyboard/app/profile_dialog_port.h"
#include "keyboard/controls/base_dialog.h"
#include "keyboard/controls/png_button.h"
#include "keyboard/controls/report_ctrl.h"

#include <string>

constexpr UINT IDD_PROFILE_DIALOG = 131;

enum ProfileDialogControl : UINT {
    IDC_PROFILE_LIST = 1007,
    IDC_PROFILE_LOAD = 1008,
    IDC_PROFILE_ADD = 1010,
    IDC_PROFILE_DELETE = 1011,
    IDC_PROFILE_APPLY = 1012,
};

// The filter of every profile file dialog.
inline constexpr char16_t kProfileFileFilter[] = u"(*.kvx)|*.kvx|(*.*)|*.*||";

class CKelvrin_DlgProfile : public CBaseDialog {
public:
    explicit CKelvrin_DlgProfile(ProfileDialogPort& owner, CWnd* parent = nullptr);
    ~CKelvrin_DlgProfile() override;

    // What the dialog, and the profile switch beside it, may ask of the main dialog.
    ProfileDialogPort& Owner() { return m_owner; }

    // Cancels the dialog when it is open; TRUE.
    BOOL CloseIfOpen();

    // The unapplied-changes flag; Apply is enabled exactly while it is set.
    void SetUnappliedChanges(BOOL unapplied);
    BOOL HasUnappliedChanges() const { return m_bUnapplied; }
    // Above 0 while the dialog is shown.
    int OpenCount() const { return m_openCount; }
    BOOL PicturesLoaded() const { return m_bPicturesLoaded; }
    CReportCtrl& ProfileList() { return m_list; }
    // The state pictures the buttons are cut from (0 normal, 1 hover, 2 pressed, 3 disabled):
    // the dialog's DCs of g_skinDCs.
    static CDC* StatePicture(int index);

    // The registry value of row r: "PROFILE%02d" with r + 1, the row's full path.
    static void SaveProfileList(int row, const std::u16string& path);

    void OnAdd();
    void OnLoad();
    void OnDelete();
    void OnApply();

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    void LoadStatePictures();
    void PlaceControls();
    // What every close does before the dialog ends.
    void CloseBookkeeping();
    void AppendRow(const std::u16string& name, const std::u16string& folder);

    ProfileDialogPort& m_owner;
    CPngButton m_ok;
    CPngButton m_cancel;
    CPngButton m_add;
    CPngButton m_load;
    CPngButton m_delete;
    CPngButton m_apply;
    CReportCtrl m_list;
    BOOL m_bUnapplied = FALSE;
    BOOL m_bPicturesLoaded = FALSE;
    int m_openCount = 0;
};

// Registers template 131 (done by the first dialog as well).
void RegisterProfileDialogTemplate();

// Fills the dialog's list with the three keyboard profiles' file (deleting the rows first
// unless keepRows), checks the keyboard's current one and clears the unapplied flag.
void RefreshProfileList(CKelvrin_DlgProfile* dialog, bool keepRows);

// "PROFILE00" of section "PROFILES": the number of rows.
void SaveProfileListCount(int count);

// The name and the folder (ending in '/') of a path: what the profile list shows.
std::u16string ProfileNameOfPath(const std::u16string& path);
std::u16string ProfileFolderOfPath(const std::u16string& path);
