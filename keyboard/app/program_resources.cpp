#include "keyboard/app/program_resources.h"

#include "keyboard/app/main_dialog_template.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/menu.h"

namespace {

MenuItemTemplate Command(UINT id, const char16_t* text) {
    MenuItemTemplate item;
    item.id = id;
    item.text = text;
    return item;
}

MenuItemTemplate Popup(const char16_t* text, std::vector<MenuItemTemplate> items) {
    MenuItemTemplate popup;
    popup.text = text;
    popup.flags = MF_POPUP;
    popup.popup = std::move(items);
    return popup;
}

}  // namespace

void RegisterProgramIcons(const std::u16string& programFolder) {
    struct IconFile {
        UINT id;
        const char16_t* name;
    };
    constexpr IconFile kIcons[] = {
        {IDI_PROGRAM, u"Icons/128.ico"},
        {IDI_KEYBOARD_ATTACHED, u"Icons/141.ico"},
        {IDI_KEYBOARD_STATUS, u"Icons/142.ico"},
    };
    for (const IconFile& icon : kIcons)
        RegisterIconResource(icon.id, programFolder + icon.name);
}

void RegisterProgramMenus() {
    RegisterMenuTemplate(
        {IDR_TRAY_MENU,
         {Popup(u"PopUp", {Command(ID_TRAY_OPEN, u"打开(&O)"), Command(ID_TRAY_ABOUT, u"关于(&A)"),
                           Command(ID_TRAY_EXIT, u"退出(&x)")})}});
    RegisterMenuTemplate({IDR_BUTTON_MENU,
                          {Popup(u"Button", {Command(ID_MENU_RESTORE, u"还原"),
                                             Command(ID_MENU_BACKUP, u"备份")})}});
}
