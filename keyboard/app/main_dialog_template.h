#pragma once

// Dialog template 102, the main dialog: a frameless popup whose real size the skin fixes,
// with the controls the main dialog binds; the skin places each of them.

#include "keyboard/platform/window/window_types.h"

constexpr UINT IDD_KELVRIN_DIALOG = 102;

// Control ids of the main dialog's frame and lighting panel.
enum MainDialogControl : UINT {
    IDC_PROFILE_MANAGER = 1005,
    IDC_APPLY = 1006,
    IDC_MACRO = 1007,
    IDC_LINK = 1121,
    IDC_HELP_BUTTON = 1122,
    IDC_MINIMIZE = 1123,
    IDC_CLOSE = 1124,
    IDC_LOCK_CAPS = 1125,
    IDC_LOCK_NUM = 1126,
    IDC_LOCK_SCROLL = 1127,
    IDC_LOCK_AB = 1128,
    IDC_FLIP_0 = 1129,
    IDC_FLIP_1 = 1130,
    IDC_FLIP_2 = 1131,
    IDC_LEFT_ARROW = 1132,
    IDC_RIGHT_ARROW = 1133,
    IDC_VERSION = 1134,
    IDC_PROFILE_1 = 1135,
    IDC_PROFILE_2 = 1136,
    IDC_PROFILE_3 = 1137,
    IDC_DEFAULT = 1138,
    IDC_MENU = 1139,
    IDC_SWITCH = 1144,
    IDC_REPORT_1 = 1147,
    IDC_REPORT_2 = 1168,
    IDC_REPORT_3 = 1169,
    IDC_REPORT_4 = 1170,
    IDC_FN_KEY = 1174,
    IDC_EFFECT_COMBO = 1146,
    IDC_COLOUR_EDIT_FIRST = 1208,  // 1208 to 1210
    IDC_PROGRESS = 1177,
    IDC_WEB_FIRST = 1219,  // 1219 to 1221
};

// Tray menu commands.
constexpr UINT ID_TRAY_OPEN = 32771;
constexpr UINT ID_TRAY_ABOUT = 32773;
constexpr UINT ID_TRAY_EXIT = 32774;

// The frame buttons, each an image button of the main dialog (the Fn key among them).
inline constexpr UINT kFrameButtonIds[] = {
    1 /* OK */,    2 /* Cancel */,  IDC_PROFILE_MANAGER, IDC_APPLY,    IDC_MACRO,
    IDC_LINK,      IDC_HELP_BUTTON, IDC_MINIMIZE,        IDC_CLOSE,    IDC_LOCK_CAPS,
    IDC_LOCK_NUM,  IDC_LOCK_SCROLL, IDC_LOCK_AB,         IDC_FLIP_0,   IDC_FLIP_1,
    IDC_FLIP_2,    IDC_LEFT_ARROW,  IDC_RIGHT_ARROW,     IDC_VERSION,  IDC_PROFILE_1,
    IDC_PROFILE_2, IDC_PROFILE_3,   IDC_DEFAULT,         IDC_MENU,     IDC_SWITCH,
    IDC_REPORT_1,  IDC_REPORT_2,    IDC_REPORT_3,        IDC_REPORT_4, IDC_FN_KEY};
constexpr int kFrameButtonCount = sizeof(kFrameButtonIds) / sizeof(kFrameButtonIds[0]);

// Registers template 102 (again harmlessly). Any thread before the dialog is shown.
void RegisterMainDialogTemplate();
