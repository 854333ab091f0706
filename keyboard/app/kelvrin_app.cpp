#include "keyboard/app/kelvrin_app.h"

#include "keyboard/app/kelvrin_dlg.h"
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

BOOL CKelvrinApp::InitInstance() {
    SetAppProfileKey(kAppRegistryKey, kAppTitle);
    InitProgramPaths(ModuleFileName());
    OpenProgramRegKey();
    // The main window's socket for later starts takes only their two messages.
    const std::u16string runtime = UserRuntimeFolder();
    if (!runtime.empty())
        SetProcessWindowFolder(runtime + u"/klavion-windows", {WM_MAIN_OPEN, WM_MAIN_KILL});
    {
        CKelvrinDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        // A device thread blocked in a send to the main window gets 0 from now on, so both
        // threads can be stopped and joined before anything they use goes away.
        BeginPlatformShutdown();
        StopDeviceThreads();
    }
    return FALSE;
}

void BuildUserDataPaths() {
    FillUserDataPaths();
    EnsureProfileFolder();
}

int KlavionMain(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
