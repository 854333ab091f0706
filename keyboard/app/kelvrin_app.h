#pragma once

// The keyboard program's application object and entry.

#include "keyboard/app/about_dialog.h"
#include "keyboard/platform/window/win_app.h"

#include <cstdint>
#include <string>

class CKelvrinApp : public CWinApp {
public:
    CKelvrinApp();
    // Prepares the process and runs the main dialog; when the dialog ends, stops the device
    // threads and returns FALSE, which ends the program.
    BOOL InitInstance() override;

    // The program-wide About box. Made on first use, so that at exit it goes before the
    // window layer's tables that it uses. UI thread.
    CAboutDlg& AboutBox();
};

extern CKelvrinApp theApp;

// Runs the main dialog to its end, then stops and joins both device threads before anything
// they use goes away; the dialog's result. Program paths must be set. UI thread.
intptr_t RunMainDialog();

// The folder of the program's published windows in the user runtime folder; "" when there is
// no runtime folder.
std::u16string InstanceWindowFolder();

// The per-user settings file and user lighting-mode prefix, then the per-user folder with its
// lighting-mode files. Called once by the main dialog's initialisation. UI thread.
void BuildUserDataPaths();

// The program's entry (klavion and klavion-sim call it from main once the HID backend is
// installed). Returns the exit code.
int KlavionMain(int argc, char** argv);
