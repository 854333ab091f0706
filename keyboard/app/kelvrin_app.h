#pragma once

// The keyboard program's application object and entry.

#include "keyboard/platform/window/win_app.h"

#include <string>

class CKelvrinApp : public CWinApp {
public:
    CKelvrinApp();
    // Prepares the process and runs the main dialog; when the dialog ends, stops the device
    // threads and returns FALSE, which ends the program.
    BOOL InitInstance() override;
};

extern CKelvrinApp theApp;

// The folder of the program's published windows in the user runtime folder; "" when there is
// no runtime folder.
std::u16string InstanceWindowFolder();

// The program's entry (klavion and klavion-sim call it from main once the HID backend is
// installed). Returns the exit code.
int KlavionMain(int argc, char** argv);
