#pragma once
// Menus: menu resources are code tables registered by id; LoadMenu makes a menu tree from
// one, which its loader destroys. A popup shows at a point and sends the chosen command to
// its owner window as WM_COMMAND (wParam = the command id, lParam 0), posted. GUI thread.

#include "keyboard/platform/window/window_types.h"

#include <string>
#include <vector>

typedef struct HMENU__* HMENU;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

// One item of a menu resource: a command (id, text), a separator (MF_SEPARATOR) or a
// popup (MF_POPUP, its items in popup). Texts mark their access key with '&'.
struct MenuItemTemplate {
    UINT id = 0;
    std::u16string text;
    UINT flags = MF_STRING;
    std::vector<MenuItemTemplate> popup;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItemTemplate> items;
};

// Registers (or replaces) a menu resource. Any thread, before the menu is loaded.
void RegisterMenuTemplate(const MenuTemplate& menu);

// A new menu tree from the resource, owned by the caller; null for an unknown id.
HMENU LoadMenu(UINT resourceId);
// The popup at a position, owned by its menu; null when that item is no popup.
HMENU GetSubMenu(HMENU menu, int position);
// The number of items, or -1 for a dead handle.
int GetMenuItemCount(HMENU menu);
// The command id at a position: 0 for a separator, 0xFFFFFFFF for a popup or no item.
UINT GetMenuItemID(HMENU menu, int position);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_DEFAULT), or
// 0xFFFFFFFF when there is no such item. By command, popups are searched too.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The item's text; empty when there is no such item.
std::u16string GetMenuString(HMENU menu, UINT item, UINT flags);
// Makes an item the menu's default one (drawn bold); item 0xFFFFFFFF clears it. FALSE when
// there is no such item.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// The default item's position (byPosition) or command id; 0xFFFFFFFF when none.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
// Changes an item (by command, popups searched too, or by position) into a command
// (MF_STRING: newId and text) or a separator; FALSE when there is no such item or flags
// ask for a popup.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newId, const char16_t* text);
// Destroys a menu that LoadMenu made, with its popups; FALSE for a popup (its menu owns
// it) and for a dead handle.
BOOL DestroyMenu(HMENU menu);

// Shows the popup at (x, y), screen coordinates, until a choice or a dismissal. The chosen
// command (an enabled command item of the menu) is posted to owner as WM_COMMAND and TRUE
// returned; with TPM_RETURNCMD nothing is posted and the command id (0 for none) returned.
// FALSE for a dead menu or owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const Rect* ignored);

// What shows a popup and returns the chosen command id, or 0 when it was dismissed.
class PopupMenuService {
public:
    virtual ~PopupMenuService() = default;
    virtual UINT Track(HMENU menu, Point at, HWND owner) = 0;
};

// The service in use (Qt's popup menus unless replaced). Set returns the previous one;
// null restores Qt's. The caller keeps ownership.
PopupMenuService* SetPopupMenuService(PopupMenuService* service);
PopupMenuService* GetPopupMenuService();
