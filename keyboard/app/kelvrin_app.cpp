#include "keyboard/app/kelvrin_app.h"

#include "keyboard/app/kelvrin_dlg_run.h"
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
    const std::u16string folder = InstanceWindowFolder();
    if (!folder.empty())
        SetProcessWindowFolder(folder, {WM_MAIN_OPEN, WM_MAIN_KILL});
    RunMainDialog();
    return FALSE;
}

std::u16string InstanceWindowFolder() {
    const std::u16string runtime = UserRuntimeFolder();
    return runtime.empty() ? runtime : runtime + u"/klavion-windows";
}

int KlavionMain(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
