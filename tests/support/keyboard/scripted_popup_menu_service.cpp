#include "tests/support/keyboard/scripted_popup_menu_service.h"

void ScriptedPopupMenuService::QueueChoice(UINT id) {
    choices_.push_back(id);
}

UINT ScriptedPopupMenuService::Track(HMENU menu, Point at, HWND owner) {
    Popup popup;
    popup.at = at;
    popup.owner = owner;
    const UINT defaultPosition = GetMenuDefaultItem(menu, TRUE, 0);
    for (int p = 0; p < GetMenuItemCount(menu); ++p) {
        const UINT position = static_cast<UINT>(p);
        Item item;
        item.id = GetMenuItemID(menu, p);
        item.text = GetMenuString(menu, position, MF_BYPOSITION);
        item.isDefault = position == defaultPosition;
        item.separator = GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR;
        popup.items.push_back(item);
    }
    popups_.push_back(popup);
    if (choices_.empty())
        return 0;
    const UINT id = choices_.front();
    choices_.pop_front();
    return id;
}
