#pragma once
// A colour popup for tests: no popup is shown; each request is recorded and answered from
// a script (a colour, or a dismissal when the script is empty). It puts itself in place
// while it lives.

#include "keyboard/platform/window/colour_button.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedColorPopup : public ColorPopupService {
public:
    ScriptedColorPopup();
    ~ScriptedColorPopup() override;
    // The next request picks the colour; std::nullopt dismisses the popup.
    void QueueAnswer(std::optional<COLORREF> answer);
    // Runs while the popup is "open", before the answer.
    void SetWhileOpen(std::function<void()> fn) { whileOpen_ = std::move(fn); }
    const std::vector<ColorPopupRequest>& Requests() const { return requests_; }
    BOOL Choose(const ColorPopupRequest& request, COLORREF* chosen) override;

private:
    std::deque<std::optional<COLORREF>> answers_;
    std::vector<ColorPopupRequest> requests_;
    std::function<void()> whileOpen_;
    ColorPopupService* previous_ = nullptr;
};
