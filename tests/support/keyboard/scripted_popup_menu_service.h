#pragma once
// Popup menus for tests: nothing is shown; every popup is recorded (its items as shown,
// where, for which owner) and answered from a script.

#include "keyboard/platform/window/menu.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedPopupMenuService : public PopupMenuService {
public:
    struct Item {
        UINT id = 0;
        std::u16string text;
        bool isDefault = false;
        bool separator = false;
    };
    struct Popup {
        std::vector<Item> items;
        Point at;
        HWND owner = nullptr;
    };
    // The command the next popup chooses; 0 dismisses it. Without a script, dismissed.
    void QueueChoice(UINT id);
    const std::vector<Popup>& Popups() const { return popups_; }

    UINT Track(HMENU menu, Point at, HWND owner) override;

private:
    std::deque<UINT> choices_;
    std::vector<Popup> popups_;
};
