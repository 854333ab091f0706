// Apply with its progress picture, the default button and the backup of the live profile.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/app/progress_thread.h"
#include "keyboard/device/apply_upload.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/file_dialog.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <mutex>
#include <string>

namespace {

constexpr char16_t kProgressFrames[kProgressFrameCount][10] = {
    u"jdt1.bmp", u"jdt2.bmp", u"jdt3.bmp", u"jdt4.bmp", u"jdt5.bmp",
    u"jdt6.bmp", u"jdt7.bmp", u"jdt8.bmp", u"jdt9.bmp", u"jdt10.bmp",
};

}  // namespace

BOOL CKelvrinDlg::OnApply() {
    // One thread serves every Apply; its queue exists from its start, so the show is posted at
    // once. Without it Apply goes on without the picture.
    const BOOL picture = m_progress.IsWindow() &&
                         StartProgressThread(m_hWnd, m_progress.GetSafeHwnd(), TIMER_PROGRESS) &&
                         PostProgressMessage(PROGRESS_SHOW);
    if (IsDirty()) {
        int saved = 0;
        int applied = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            // The file's bytes are taken before the upload; the reports go out while
            // they reach the disk, and the file is replaced only once they are there.
            PendingProfileSave save = StartSavingCurrentProfile(false);
            applied = ApplyProfileToDevice(false);
            saved = save.Finish();
        }
        if (saved == 1 && applied == 1)
            SetDirty(FALSE);
        else
            m_applyCut = applied != 1;
    }
    if (picture)
        PostProgressMessage(PROGRESS_HIDE);
    return !IsDirty();
}

void CKelvrinDlg::OnProgressFrame() {
    const int frame = NextProgressFrame();
    if (m_progress.IsWindow())
        m_progress.SetBitmap(LightingPicture(kProgressFrames[frame - 1]));
}

void CKelvrinDlg::OnDefault() {
    const std::u16string text = LoadLangText(u"MAIN_PROMPT_DEFAULT", GetLanguageIndex());
    if (MessageBox(m_hWnd, text.c_str(), kAppTitle, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    ResetAllKeyAssignments();
    if (m_lighting.panelShown)
        ResetLightingToDefaults();
    OnApply();
}

void CKelvrinDlg::OnBackup() {
    CFileDialog dialog(FALSE, u"kvx", u"*.kvx", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kProfileFileFilter, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    bool written = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        // Written through a temporary: a failure leaves the file at the path as it was.
        written = WriteProfileBackup(false, dialog.GetPathName());
    }
    if (written)
        return;
    const std::u16string text = LoadLangText(u"MAIN_PROMPT_BACKUP_FAILED", GetLanguageIndex());
    MessageBox(m_hWnd, text.c_str(), kAppTitle, MB_OK);
}
