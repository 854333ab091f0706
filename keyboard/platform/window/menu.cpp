// Menu resources, menu trees and popups.
#include "keyboard/platform/window/menu.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

PopupMenuService* QtPopupMenuService();  // popup_menu_qt.cpp

namespace {

struct MenuObject;

struct MenuItem {
    UINT id = 0;
    std::u16string text;
    UINT flags = MF_STRING;
    std::unique_ptr<MenuObject> popup;
};

struct MenuObject {
    MenuObject* parent = nullptr;
    std::vector<MenuItem> items;
    int defaultPosition = -1;
};

constexpr UINT kNone = 0xFFFFFFFFu;

std::mutex g_templateMutex;
std::map<UINT, MenuTemplate> g_templates;
std::unordered_set<MenuObject*> g_menus;  // every live menu and popup; GUI thread
PopupMenuService* g_popupMenuService = nullptr;

MenuObject* Live(HMENU menu) {
    auto* m = reinterpret_cast<MenuObject*>(menu);
    return g_menus.count(m) ? m : nullptr;
}

std::unique_ptr<MenuObject> Build(const std::vector<MenuItemTemplate>& items, MenuObject* parent) {
    auto menu = std::make_unique<MenuObject>();
    menu->parent = parent;
    g_menus.insert(menu.get());
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        item.id = t.id;
        item.text = t.text;
        item.flags = t.flags;
        if (t.flags & MF_POPUP)
            item.popup = Build(t.popup, menu.get());
        menu->items.push_back(std::move(item));
    }
    return menu;
}

void Forget(MenuObject* menu) {
    for (MenuItem& item : menu->items) {
        if (item.popup)
            Forget(item.popup.get());
    }
    g_menus.erase(menu);
}

// The item by position, or by command anywhere in the tree; its menu in *owner.
MenuItem* FindItem(MenuObject* menu, UINT item, UINT flags, MenuObject** owner = nullptr) {
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &menu->items[item];
    }
    for (MenuItem& i : menu->items) {
        if (i.popup) {
            if (MenuItem* found = FindItem(i.popup.get(), item, flags, owner))
                return found;
        } else if (!(i.flags & MF_SEPARATOR) && i.id == item) {
            if (owner)
                *owner = menu;
            return &i;
        }
    }
    return nullptr;
}

}  // namespace

void RegisterMenuTemplate(const MenuTemplate& menu) {
    std::lock_guard<std::mutex> lock(g_templateMutex);
    g_templates[menu.id] = menu;
}

HMENU LoadMenu(UINT resourceId) {
    std::vector<MenuItemTemplate> items;
    {
        std::lock_guard<std::mutex> lock(g_templateMutex);
        auto it = g_templates.find(resourceId);
        if (it == g_templates.end())
            return nullptr;
        items = it->second.items;
    }
    return reinterpret_cast<HMENU>(Build(items, nullptr).release());
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuObject* m = Live(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    return reinterpret_cast<HMENU>(m->items[static_cast<size_t>(position)].popup.get());
}

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = Live(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuObject* m = Live(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return kNone;
    const MenuItem& item = m->items[static_cast<size_t>(position)];
    if (item.popup)
        return kNone;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuObject* owner = nullptr;
    MenuItem* i = FindItem(Live(menu), item, flags, &owner);
    if (!i)
        return kNone;
    UINT state = i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (owner->defaultPosition >= 0 &&
        &owner->items[static_cast<size_t>(owner->defaultPosition)] == i)
        state |= MF_DEFAULT;
    return state;
}

std::u16string GetMenuString(HMENU menu, UINT item, UINT flags) {
    MenuItem* i = FindItem(Live(menu), item, flags);
    return i ? i->text : std::u16string();
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    MenuObject* m = Live(menu);
    if (!m)
        return FALSE;
    if (item == kNone) {
        m->defaultPosition = -1;
        return TRUE;
    }
    if (byPosition) {
        if (item >= m->items.size())
            return FALSE;
        m->defaultPosition = static_cast<int>(item);
        return TRUE;
    }
    for (size_t p = 0; p < m->items.size(); ++p) {
        const MenuItem& i = m->items[p];
        if (!i.popup && !(i.flags & MF_SEPARATOR) && i.id == item) {
            m->defaultPosition = static_cast<int>(p);
            return TRUE;
        }
    }
    return FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
    MenuObject* m = Live(menu);
    if (!m || m->defaultPosition < 0)
        return kNone;
    if (byPosition)
        return static_cast<UINT>(m->defaultPosition);
    const MenuItem& i = m->items[static_cast<size_t>(m->defaultPosition)];
    return (i.popup || (i.flags & MF_SEPARATOR)) ? kNone : i.id;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newId, const char16_t* text) {
    if (flags & MF_POPUP)
        return FALSE;
    MenuItem* i = FindItem(Live(menu), position, flags);
    if (!i)
        return FALSE;
    if (i->popup) {
        Forget(i->popup.get());
        i->popup.reset();
    }
    i->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    i->id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(newId);
    i->text = (flags & MF_SEPARATOR) || !text ? std::u16string() : std::u16string(text);
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = Live(menu);
    if (!m || m->parent)
        return FALSE;
    Forget(m);
    delete m;
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const Rect*) {
    if (!Live(menu) || !::IsWindow(owner))
        return FALSE;
    const UINT chosen = GetPopupMenuService()->Track(menu, Point{x, y}, owner);
    // Only an enabled command of this menu counts; the menu may be gone by now.
    const UINT state = chosen && Live(menu) ? GetMenuState(menu, chosen, MF_BYCOMMAND) : kNone;
    const bool valid = state != kNone && !(state & (MF_GRAYED | MF_DISABLED));
    if (flags & TPM_RETURNCMD)
        return valid ? static_cast<BOOL>(chosen) : 0;
    if (valid)
        PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

PopupMenuService* SetPopupMenuService(PopupMenuService* service) {
    PopupMenuService* old = g_popupMenuService;
    g_popupMenuService = service;
    return old ? old : QtPopupMenuService();
}

PopupMenuService* GetPopupMenuService() {
    return g_popupMenuService ? g_popupMenuService : QtPopupMenuService();
}
