#pragma once
// Message boxes and the beep, through a service that tests replace with a scripted one.
// MessageBox may be called from any thread: from another thread the box is shown on the
// GUI thread and the caller blocks until it is dismissed. A box that goes with its owner's
// window, or is left open at shutdown, answers 0.

#include "keyboard/platform/window/window_types.h"

#include <string>

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Returns IDOK, IDCANCEL, IDYES or IDNO; 0 for a box that ended without an answer.
    virtual int Show(HWND owner, const std::u16string& text, const std::u16string& caption,
                     UINT type) = 0;
    // A box with an OK button that is not waited for: the program's windows and tray icon go
    // on taking input while it is open. The default shows it through Show. GUI thread.
    virtual void ShowNotice(HWND owner, const std::u16string& text, const std::u16string& caption) {
        Show(owner, text, caption, 0);
    }
    virtual void Beep(UINT type) = 0;
};

// The service in use (the Qt one unless replaced). Set returns the previous one; null
// restores the Qt one. The caller keeps ownership.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);
MessageBoxService* GetMessageBoxService();

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
BOOL MessageBeep(UINT type);

// The answer of a box when nobody chooses: its default button.
int DefaultMessageBoxAnswer(UINT type);

// Ends the boxes and Qt's own dialogs open now (file and colour dialogs, popups), as a program
// that ends must: each nested loop returns once the handler that called this returns, a box
// with 0, a dialog as cancelled. GUI thread.
void EndOpenBoxesAndDialogs();
