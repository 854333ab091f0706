#include "mouse/editors/function_menu_entries.h"

#include <QtGlobal>

const std::array<FunctionEntry, kFunctionEntryCount> kFunctionEntries = {{
    {QT_TRANSLATE_NOOP("QObject", "Left"), 1, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Right"), 2, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Middle"), 3, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Forward"), 4, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Back"), 5, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Button Off"), 16, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Macro Manager"), 200, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "GunFile Manager"), 510, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Led Switch"), 54, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Cut"), 17, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Copy"), 18, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Paste"), 19, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "All"), 20, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Find"), 21, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "New"), 22, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Print"), 23, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Save"), 24, kBasicMenu},
    {QT_TRANSLATE_NOOP("QObject", "Switch Window"), 25, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Close Window"), 26, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "My Computer"), 27, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Run"), 28, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Show Desktop"), 29, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Lock PC"), 30, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Home"), 31, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Backward"), 32, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Forward"), 33, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Stop"), 34, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Refresh"), 35, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Search"), 36, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Browser Favorite"), 37, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "Mail"), 38, kWindowsMenu},
    {QT_TRANSLATE_NOOP("QObject", "SINGLE KEY"), 6, kAdvanceMenu},
    {QT_TRANSLATE_NOOP("QObject", "COMBO KEY"), 7, kAdvanceMenu},
    {QT_TRANSLATE_NOOP("QObject", "FIRE KEY"), 12, kAdvanceMenu},
    {QT_TRANSLATE_NOOP("QObject", "SNIPER"), 55, kAdvanceMenu},
    {QT_TRANSLATE_NOOP("QObject", "Play/Pause"), 39, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Stop"), 40, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Previous Track"), 41, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Next Track"), 42, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Volume Up"), 43, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Volume Down"), 44, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Mute"), 45, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "Media Player"), 46, kMediaMenu},
    {QT_TRANSLATE_NOOP("QObject", "DPI Switch"), 47, kDpiMenu},
    {QT_TRANSLATE_NOOP("QObject", "DPI +"), 48, kDpiMenu},
    {QT_TRANSLATE_NOOP("QObject", "DPI -"), 49, kDpiMenu},
    {QT_TRANSLATE_NOOP("QObject", "Profile Switch"), 59, kProfileMenu},
    {QT_TRANSLATE_NOOP("QObject", "Profile +"), 57, kProfileMenu},
    {QT_TRANSLATE_NOOP("QObject", "Profile -"), 58, kProfileMenu},
    {QT_TRANSLATE_NOOP("QObject", "Rate +"), 50, kPollingRateMenu},
    {QT_TRANSLATE_NOOP("QObject", "Rate -"), 51, kPollingRateMenu},
    // The wheel menu's own entries.
    {QT_TRANSLATE_NOOP("QObject", "Scroll Up"), 52, kRootEntry},
    {QT_TRANSLATE_NOOP("QObject", "Scroll Down"), 53, kRootEntry},
}};

const std::array<const char*, kSubmenuCount> kSubmenuTitles = {
    QT_TRANSLATE_NOOP("QObject", "Basic"),        QT_TRANSLATE_NOOP("QObject", "Windows"),
    QT_TRANSLATE_NOOP("QObject", "Advance"),      QT_TRANSLATE_NOOP("QObject", "Media"),
    QT_TRANSLATE_NOOP("QObject", "DPI"),          QT_TRANSLATE_NOOP("QObject", "Profile Menu"),
    QT_TRANSLATE_NOOP("QObject", "Polling Rate"),
};

int functionEntryOfId(int id) {
    for (int i = 0; i < kFunctionEntryCount; ++i) {
        if (kFunctionEntries[size_t(i)].id == id)
            return i;
    }
    return -1;
}
