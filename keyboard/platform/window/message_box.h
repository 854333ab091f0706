#pragma once
// Message boxes and the beep, through a service that tests replace with a scripted one.
// MessageBox may be called from any thread: from another thread the box is shown on the
// GUI thread and the caller blocks until it is dismissed. A box that goes with its owner's
// window, or is left open at shutdown, answers 0.

#include "keyboard/platform/window/window_types.h"

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Returns IDOK, IDCANCEL, IDYES or IDNO; 0 for a box that ended without an answer.
    virtual int Show(HWND owner, const std::u16string& text, const std::u16string& caption,
                     UINT type) = 0;
    virtual void Beep(UINT type) = 0;
};

// The service in use (the Qt one unless replaced). Set returns the previous one; null
// restores the Qt one. The caller keeps ownership.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);
MessageBoxService* GetMessageBoxService();

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
BOOL MessageBeep(UINT type);

// A test service: records every box (text, caption, type, calling thread) and answers
// from a script; an empty script answers the box's default button.
class ScriptedMessageBoxService : public MessageBoxService {
public:
    struct Call {
        HWND owner = nullptr;
        std::u16string text;
        std::u16string caption;
        UINT type = 0;
        std::thread::id thread;
    };
    void QueueAnswer(int answer);
    std::vector<Call> Calls() const;
    int BeepCount() const;
    int Show(HWND owner, const std::u16string& text, const std::u16string& caption,
             UINT type) override;
    void Beep(UINT type) override;

private:
    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::vector<Call> calls_;
    int beeps_ = 0;
};

// The answer of a box when nobody chooses: its default button.
int DefaultMessageBoxAnswer(UINT type);
