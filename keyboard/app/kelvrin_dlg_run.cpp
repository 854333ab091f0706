#include "keyboard/app/kelvrin_dlg_run.h"

#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/app/progress_thread.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/platform/system/language_id.h"
#include "keyboard/platform/window/end_signals.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/toolkit_translations.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_state.h"

intptr_t RunMainDialog() {
    // Qt's own boxes and dialogs (Yes and No, Save As, Open) speak the program's language.
    LoadToolkitTranslations(LocaleNameOfLanguageId(static_cast<uint16_t>(GetLanguageId())));
    intptr_t result = 0;
    {
        CKelvrinDlg dlg;
        // A second start has ended in the constructor; this one decodes its first frame's
        // pictures while the dialog builds its windows.
        dlg.PrefetchFirstFramePictures();
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = &dlg;
        // The session's end, Ctrl+C and a closed terminal take the tray's way out.
        SetEndSignalHandler([&dlg] {
            if (dlg.GetSafeHwnd())
                dlg.SendMessage(WM_MAIN_KILL, MAIN_TAG_KILL, 0);
        });
        result = dlg.DoModal();
        DropPicturePrefetches();
        SetEndSignalHandler({});
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = nullptr;
        // A device thread blocked in a send to the main window gets 0 from now on, so both
        // threads can be stopped and joined before anything they use goes away.
        BeginPlatformShutdown();
        StopDeviceThreads();
        StopProgressThread();
    }
    FreeSkinDCs();
    FreeLightingPictures();
    return result;
}
