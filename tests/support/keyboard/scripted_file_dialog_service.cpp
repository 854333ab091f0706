#include "tests/support/keyboard/scripted_file_dialog_service.h"

ScriptedFileDialogService::ScriptedFileDialogService() : previous_(SetFileDialogService(this)) {}

ScriptedFileDialogService::~ScriptedFileDialogService() {
    SetFileDialogService(previous_);
}

void ScriptedFileDialogService::QueueAnswer(std::optional<std::u16string> answer) {
    answers_.push_back(std::move(answer));
}

std::optional<std::u16string> ScriptedFileDialogService::Choose(const FileDialogRequest& request) {
    requests_.push_back(request);
    if (whileOpen_)
        whileOpen_();
    if (answers_.empty())
        return std::nullopt;
    std::optional<std::u16string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}
