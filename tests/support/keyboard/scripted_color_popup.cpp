#include "tests/support/keyboard/scripted_color_popup.h"

ScriptedColorPopup::ScriptedColorPopup() : previous_(SetColorPopupService(this)) {}

ScriptedColorPopup::~ScriptedColorPopup() {
    SetColorPopupService(previous_);
}

void ScriptedColorPopup::QueueAnswer(std::optional<COLORREF> answer) {
    answers_.push_back(answer);
}

BOOL ScriptedColorPopup::Choose(const ColorPopupRequest& request, COLORREF* chosen) {
    requests_.push_back(request);
    if (whileOpen_)
        whileOpen_();
    std::optional<COLORREF> answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (!answer)
        return FALSE;
    *chosen = *answer;
    return TRUE;
}
