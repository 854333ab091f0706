#pragma once

// The keyboard program's application object and entry.

#include "keyboard/platform/window/win_app.h"

class CKelvrinApp : public CWinApp {
public:
    CKelvrinApp();
    // Prepares the process and runs the main dialog; when the dialog ends, stops the device
    // threads and returns FALSE, which ends the program.
    BOOL InitInstance() override;
};

extern CKelvrinApp theApp;

// The per-user settings file and user lighting-mode prefix, then the per-user folder with its
// lighting-mode files. Called once by the main dialog's initialisation. UI thread.
void BuildUserDataPaths();

// The program's entry (klavion and klavion-sim call it from main once the HID backend is
// installed). Returns the exit code.
int KlavionMain(int argc, char** argv);
