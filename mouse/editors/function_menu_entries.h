#pragma once

// The entries of the button panel's function menus: text (translated in the context QObject),
// the `ButtonFunctionId` it stores and the submenu it stands in, in the order the panel keeps
// its function actions. GUI thread only (the texts are translated when used).

#include <array>

// Where an entry stands: the root of the function menu (or the wheel menu only), or a submenu.
enum FunctionSubmenu {
    kRootEntry = -1,
    kBasicMenu = 0,
    kWindowsMenu,
    kAdvanceMenu,
    kMediaMenu,
    kDpiMenu,
    kProfileMenu,
    kPollingRateMenu,
};
inline constexpr int kSubmenuCount = 7;

struct FunctionEntry {
    const char* text;
    int id;
    int submenu;
};

inline constexpr int kFunctionEntryCount = 53;

// Positions in the table of the entries the panel treats by name.
enum FunctionEntryIndex {
    kEntryLeft = 0,
    kEntryRight,
    kEntryMiddle,
    kEntryForward,
    kEntryBack,
    kEntryButtonOff,
    kEntryMacroManager,
    kEntryGunFileManager,
    kEntryLedSwitch,
    kEntrySingleKey = 31,
    kEntryComboKey,
    kEntryFireKey,
    kEntrySniper,
    kEntryVolumeUp = 39,
    kEntryVolumeDown = 40,
    kEntryScrollUp = 51,
    kEntryScrollDown = 52,
};

// Function ids the panel treats by name.
enum : int {
    kFunLeft = 1,
    kFunSingleKey = 6,
    kFunComboKey = 7,
    kFunFireKey = 12,
    kFunScrollUp = 52,
    kFunScrollDown = 53,
    kFunSniper = 55,
    kFunMacro = 200,
    kFunGunFile = 510,
};

extern const std::array<FunctionEntry, kFunctionEntryCount> kFunctionEntries;
// The submenu titles, by FunctionSubmenu.
extern const std::array<const char*, kSubmenuCount> kSubmenuTitles;

// The table position of the entry with that id; -1 for an id without entry.
int functionEntryOfId(int id);
