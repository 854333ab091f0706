#include "keyboard/app/kelvrin_app.h"

#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/system/user_runtime_folder.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

CKelvrinApp theApp;

CKelvrinApp::CKelvrinApp() : CWinApp(nullptr) {}

CAboutDlg& CKelvrinApp::AboutBox() {
    static CAboutDlg box;
    return box;
}

BOOL CKelvrinApp::InitInstance() {
    SetAppProfileKey(kAppRegistryKey, kAppTitle);
    InitProgramPaths(ModuleFileName());
    OpenProgramRegKey();
    // The main window's socket for later starts takes only their two messages.
    const std::u16string folder = InstanceWindowFolder();
    if (!folder.empty())
        SetProcessWindowFolder(folder, {WM_MAIN_OPEN, WM_MAIN_KILL});
    RunMainDialog();
    return FALSE;
}

intptr_t RunMainDialog() {
    intptr_t result = 0;
    {
        CKelvrinDlg dlg;
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = &dlg;
        result = dlg.DoModal();
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = nullptr;
        // A device thread blocked in a send to the main window gets 0 from now on, so both
        // threads can be stopped and joined before anything they use goes away.
        BeginPlatformShutdown();
        StopDeviceThreads();
    }
    FreeSkinDCs();
    return result;
}

std::u16string InstanceWindowFolder() {
    const std::u16string runtime = UserRuntimeFolder();
    return runtime.empty() ? runtime : runtime + u"/klavion-windows";
}

void BuildUserDataPaths() {
    FillUserDataPaths();
    EnsureProfileFolder();
}

int KlavionMain(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
