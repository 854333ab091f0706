#pragma once
// A message-box service for tests: no box is shown.

#include "keyboard/platform/window/message_box.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // Runs while a box is "open", before its answer, with the box's text (on the showing
    // thread, outside the service's lock: it may show boxes itself).
    void SetWhileOpen(std::function<void(const std::u16string& text)> fn);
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
    std::function<void(const std::u16string&)> whileOpen_;
};
