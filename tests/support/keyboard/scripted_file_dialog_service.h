#pragma once
// A file-dialog service for tests: no dialog is shown; each request is recorded and
// answered from a script (a path, or a cancel when the script is empty). It puts itself in
// place while it lives.

#include "keyboard/platform/window/file_dialog.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ScriptedFileDialogService : public FileDialogService {
public:
    ScriptedFileDialogService();
    ~ScriptedFileDialogService() override;
    // The next dialog chooses this path; std::nullopt cancels it.
    void QueueAnswer(std::optional<std::u16string> answer);
    // Runs while the dialog is "open", before the answer.
    void SetWhileOpen(std::function<void()> fn) { whileOpen_ = std::move(fn); }
    const std::vector<FileDialogRequest>& Requests() const { return requests_; }
    std::optional<std::u16string> Choose(const FileDialogRequest& request) override;

private:
    std::deque<std::optional<std::u16string>> answers_;
    std::vector<FileDialogRequest> requests_;
    std::function<void()> whileOpen_;
    FileDialogService* previous_ = nullptr;
};
