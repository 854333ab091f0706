#pragma once

// The keyboard program's icon and menu resources: the icons are picture files of the program
// folder's Icons/ (the skin generator draws them), the menus code tables.

#include "keyboard/platform/window/window_types.h"

#include <string>

// Icons: the program (and no keyboard attached), keyboard attached, the 16 x 16 status icon.
constexpr UINT IDI_PROGRAM = 128;
constexpr UINT IDI_KEYBOARD_ATTACHED = 141;
constexpr UINT IDI_KEYBOARD_STATUS = 142;

// The tray icon's menu (popup "PopUp": open, About, exit) and the menu button's menu (popup
// "Button": restore and backup, relabelled from the language file before it shows).
constexpr UINT IDR_TRAY_MENU = 140;
constexpr UINT IDR_BUTTON_MENU = 144;
constexpr UINT ID_MENU_RESTORE = 0x8008;
constexpr UINT ID_MENU_BACKUP = 0x8009;

// Names the three icon files in programFolder (ending in '/') for LoadIcon. Any thread.
void RegisterProgramIcons(const std::u16string& programFolder);
// Registers menus 140 and 144. Any thread.
void RegisterProgramMenus();
