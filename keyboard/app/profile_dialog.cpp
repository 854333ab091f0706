#include "keyboard/app/profile_dialog.h"

#include "keyboard/app/profile_skin_layout.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/app/skin_placement.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/file_dialog.h"
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <iterator>
#include <memory>
#include <mutex>

namespace {

// The pictures of the dialog's four DCs of g_skinDCs: normal, hover, pressed, and pressed
// again as the disabled face.
constexpr const char16_t* kStatePictures[] = {
    u"Skins\\Profile_normal.jpg",
    u"Skins\\Profile_over.jpg",
    u"Skins\\Profile_down.jpg",
    u"Skins\\Profile_down.jpg",
};

// The buttons and their skin keys.
struct ButtonRow {
    UINT id;
    const char16_t* key;
};
constexpr ButtonRow kButtons[] = {
    {IDOK, u"CONTROL_OK"},
    {IDCANCEL, u"CONTROL_CANCEL"},
    {IDC_PROFILE_ADD, u"FUNC_ADD"},
    {IDC_PROFILE_LOAD, u"FUNC_LOAD"},
    {IDC_PROFILE_DELETE, u"FUNC_DELETE"},
    {IDC_PROFILE_APPLY, u"CONTROL2_APPLY"},
};

void OnListCheck(int, CReportCtrl* list) {
    if (auto* dialog = dynamic_cast<CKelvrin_DlgProfile*>(list->GetOwnerDialog()))
        dialog->SetUnappliedChanges(TRUE);
}

}  // namespace

void RegisterProfileDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_PROFILE_DIALOG;
    t.width = kProfileSkinWidth;
    t.height = kProfileSkinHeight;
    t.style = WS_POPUP | WS_VISIBLE;
    for (const ButtonRow& b : kButtons)
        t.items.push_back({b.id, DialogItemKind::Button, Rect{}, WS_VISIBLE | WS_TABSTOP, u""});
    t.items.push_back(
        {IDC_PROFILE_LIST, DialogItemKind::Custom, Rect{},
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
         u""});
    RegisterDialogTemplate(t);
}

CKelvrin_DlgProfile::CKelvrin_DlgProfile(ProfileDialogPort& owner, CWnd* parent)
    : CBaseDialog(IDD_PROFILE_DIALOG, parent, g_profileIniPath.c_str(),
                  g_profileSkinFolder.c_str()),
      m_owner(owner) {
    static std::once_flag registered;
    std::call_once(registered, RegisterProfileDialogTemplate);
}

CKelvrin_DlgProfile::~CKelvrin_DlgProfile() = default;

CDC* CKelvrin_DlgProfile::StatePicture(int index) {
    return &g_skinDCs[kProfileSkinDcFirst + static_cast<size_t>(index)];
}

void CKelvrin_DlgProfile::DoDataExchange(CDataExchange* dx) {
    CBaseDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_PROFILE_ADD, m_add);
    DDX_Control(dx, IDC_PROFILE_LOAD, m_load);
    DDX_Control(dx, IDC_PROFILE_DELETE, m_delete);
    DDX_Control(dx, IDC_PROFILE_APPLY, m_apply);
    DDX_Control(dx, IDC_PROFILE_LIST, m_list);
}

void CKelvrin_DlgProfile::SetUnappliedChanges(BOOL unapplied) {
    m_bUnapplied = unapplied;
    if (m_apply.IsWindow())
        m_apply.EnableWindow(unapplied);
}

BOOL CKelvrin_DlgProfile::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ++m_openCount;
    m_list.InsertReportColumn(0, u"激活", LVCFMT_LEFT, 60, 0);
    m_list.InsertReportColumn(1, u"名称", LVCFMT_LEFT, 120, 1);
    m_list.InsertReportColumn(2, u"路径", LVCFMT_LEFT, 230, 2);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetCheckboxMode(2);
    m_list.SetCheckCallback(&OnListCheck);
    m_list.SetOwnerDialog(this);
    m_list.SetHeaderButtons(FALSE);
    if (!m_bPicturesLoaded) {
        LoadStatePictures();
        m_bPicturesLoaded = TRUE;
    }
    PlaceControls();
    RefreshProfileList(this, true);
    return TRUE;
}

void CKelvrin_DlgProfile::LoadStatePictures() {
    // Every picture is decoded before any is rendered; one that cannot be read ends the
    // program at once, with nothing half made.
    std::unique_ptr<SkinBitmap> pictures[std::size(kStatePictures)];
    for (size_t i = 0; i < std::size(kStatePictures); ++i) {
        pictures[i] = LoadSkinBitmap(kStatePictures[i]);
        if (!pictures[i] || !pictures[i]->IsOk())
            ExitProcess(0);
    }
    CClientDC dc(this);
    for (size_t i = 0; i < std::size(kStatePictures); ++i)
        BitmapToMemDC(StatePicture(static_cast<int>(i)), pictures[i].get(), &dc, this);
}

void CKelvrin_DlgProfile::PlaceControls() {
    CPngButton* buttons[] = {&m_ok, &m_cancel, &m_add, &m_load, &m_delete, &m_apply};
    for (size_t i = 0; i < std::size(kButtons); ++i)
        LoadSkinRectAndImages(buttons[i], g_profileIniPath, u"BUTTONINFO", kButtons[i].key,
                              StatePicture(0), StatePicture(1), StatePicture(2), StatePicture(3),
                              StatePicture(0));
    LoadSkinRect(&m_list, g_profileIniPath, u"BUTTONINFO", u"PROGRAM_LIST");
}

void CKelvrin_DlgProfile::AppendRow(const std::u16string& name, const std::u16string& folder) {
    const int row = m_list.InsertRow(m_list.GetItemCount(), u"");
    m_list.SetCellText(row, 1, name.c_str());
    m_list.SetCellText(row, 2, folder.c_str());
}

void CKelvrin_DlgProfile::OnAdd() {
    EnsureProfileFolder();
    const std::u16string proposed =
        ProfileFolderPath() + u"\\" + LoadLangText(u"PROFILE_NEW", GetLanguageIndex());
    CFileDialog dialog(FALSE, u"kvx", proposed.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       kProfileFileFilter, this);
    // The keyboard may have gone while the file dialog was open, closing this one.
    if (dialog.DoModal() != IDOK || m_openCount == 0)
        return;
    CreateDefaultProfileFile(dialog.GetPathName(), 0, false);
    AppendRow(dialog.GetFileTitle(), dialog.GetFolderPath());
    SetUnappliedChanges(TRUE);
}

void CKelvrin_DlgProfile::OnLoad() {
    EnsureProfileFolder();
    const std::u16string start = ProfileFolderPath() + u"\\*.kvx";
    CFileDialog dialog(TRUE, u"kvx", start.c_str(), OFN_HIDEREADONLY, kProfileFileFilter, this);
    if (dialog.DoModal() != IDOK || m_openCount == 0)
        return;
    AppendRow(dialog.GetFileTitle(), dialog.GetFolderPath());
    SetUnappliedChanges(TRUE);
}

void CKelvrin_DlgProfile::OnDelete() {
    const int row = m_list.FindNextItemByState(REPORT_ROW_SELECTED, -1);
    if (row < 0)
        return;
    m_list.DeleteRow(row, FALSE);
    SetUnappliedChanges(TRUE);
}

void CKelvrin_DlgProfile::SaveProfileList(int row, const std::u16string& path) {
    AppProfileWriteString(kAppProfileSection, FormatText(u"PROFILE%02d", row + 1), path);
}

void CKelvrin_DlgProfile::OnApply() {
    const int rows = m_list.GetItemCount();
    for (int r = 0; r < rows; ++r)
        SaveProfileList(r, m_list.GetItemText(r, 2) + m_list.GetItemText(r, 1) + u".kvx");
    SaveProfileListCount(rows);
    // Only the keyboard's own profiles can be made current; a checked file row added to the
    // list is no profile of the keyboard's.
    const int checked = m_list.FindNextItemByState(REPORT_ROW_CHECKED, -1);
    if (checked >= 0 && checked < GetProfileCount())
        SetDeviceProfileIndex(checked);
    LoadCurrentProfile(false);
    m_owner.UpdateProfileButtonCaption(GetDeviceProfileIndex());
    SetUnappliedChanges(FALSE);
    m_owner.MarkUnapplied(false);
}

void CKelvrin_DlgProfile::CloseBookkeeping() {
    SetUnappliedChanges(FALSE);
    if (m_openCount > 0)
        --m_openCount;
}

void CKelvrin_DlgProfile::OnOK() {
    OnApply();
    CloseBookkeeping();
    CBaseDialog::OnOK();
}

void CKelvrin_DlgProfile::OnCancel() {
    CloseBookkeeping();
    CBaseDialog::OnCancel();
}

BOOL CKelvrin_DlgProfile::CloseIfOpen() {
    if (m_openCount > 0)
        OnCancel();
    return TRUE;
}

BOOL CKelvrin_DlgProfile::OnCommand(WPARAM w, LPARAM l) {
    if (HIWORD(w) != BN_CLICKED)
        return CBaseDialog::OnCommand(w, l);
    switch (LOWORD(w)) {
        case IDC_PROFILE_ADD:
            OnAdd();
            return TRUE;
        case IDC_PROFILE_LOAD:
            OnLoad();
            return TRUE;
        case IDC_PROFILE_DELETE:
            OnDelete();
            return TRUE;
        case IDC_PROFILE_APPLY:
            OnApply();
            return TRUE;
        default:
            return CBaseDialog::OnCommand(w, l);
    }
}

LRESULT CKelvrin_DlgProfile::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_HELP:
            OpenHelpPage();
            return TRUE;
        case WM_DESTROY:
            // A window that ends without OK or Cancel (its owner went) closes too.
            CloseBookkeeping();
            return CBaseDialog::WindowProc(msg, w, l);
        default:
            return CBaseDialog::WindowProc(msg, w, l);
    }
}

std::u16string ProfileNameOfPath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::u16string ProfileFolderOfPath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
}

void RefreshProfileList(CKelvrin_DlgProfile* dialog, bool keepRows) {
    if (!dialog)
        return;
    CReportCtrl& list = dialog->ProfileList();
    if (!keepRows)
        list.DeleteRowsByState(REPORT_ROW_ANY);
    const std::u16string path = GetProfileFilePath();
    const std::u16string name = ProfileNameOfPath(path);
    const std::u16string folder = ProfileFolderOfPath(path);
    for (int i = 0; i < GetProfileCount(); ++i) {
        const int row = list.InsertRow(i, u"");
        list.SetCellText(row, 1, name.c_str());
        list.SetCellText(row, 2, folder.c_str());
    }
    const int current = GetDeviceProfileIndex();
    if (current != -1)
        list.SetItemStateFlags(current, REPORT_ROW_CHECKED);
    dialog->SetUnappliedChanges(FALSE);
}

void SaveProfileListCount(int count) {
    AppProfileWriteString(kAppProfileSection, u"PROFILE00", FormatText(u"%d", count));
}
