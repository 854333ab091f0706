#include "tests/support/keyboard/scripted_message_box_service.h"

void ScriptedMessageBoxService::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

std::vector<ScriptedMessageBoxService::Call> ScriptedMessageBoxService::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int ScriptedMessageBoxService::BeepCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return beeps_;
}

void ScriptedMessageBoxService::SetWhileOpen(std::function<void(const std::u16string&)> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    whileOpen_ = std::move(fn);
}

int ScriptedMessageBoxService::Show(HWND owner, const std::u16string& text,
                                    const std::u16string& caption, UINT type) {
    std::function<void(const std::u16string&)> whileOpen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(Call{owner, text, caption, type, std::this_thread::get_id()});
        whileOpen = whileOpen_;
    }
    if (whileOpen)
        whileOpen(text);
    std::lock_guard<std::mutex> lock(mutex_);
    if (answers_.empty())
        return DefaultMessageBoxAnswer(type);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedMessageBoxService::Beep(UINT) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++beeps_;
}
