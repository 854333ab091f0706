#pragma once
// The application object and the program's entry. The one object of a class derived from
// CWinApp is made by static initialisation and must need no window before the entry runs or
// after it returns. AfxWinMain makes the Qt application (which never quits by itself when its
// last window closes), fills the wide argument vector and runs InitInstance; when that returns
// FALSE, ExitInstance gives the exit code. Everything runs on the main thread.

#include "keyboard/platform/window/window_types.h"

#include <string>
#include <vector>

class CWnd;

class CWinApp {
public:
    // appName null: the application title is the program's own (SetApplicationTitle).
    explicit CWinApp(const char16_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program without a message loop of the application's own.
    virtual BOOL InitInstance() { return FALSE; }
    // The exit code; 0 unless a derived class says otherwise.
    virtual int ExitInstance() { return 0; }

    const std::u16string& AppName() const { return m_appName; }

    CWnd* m_pMainWnd = nullptr;

protected:
    std::u16string m_appName;
};

// The application object, or null before it is made.
CWinApp* AfxGetApp();

// The program's entry; returns the exit code. Runs once.
int AfxWinMain(int argc, char** argv);

// The program's arguments as wide strings, the program's name first (empty before AfxWinMain).
const std::vector<std::u16string>& WideArguments();
// For tests: the arguments that WideArguments gives from now on.
void SetWideArgumentsForTesting(std::vector<std::u16string> arguments);
