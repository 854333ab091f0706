// Stock and system-colour brushes and the default control colours.
#include "keyboard/platform/window/gdi_stock.h"

#include <map>
#include <mutex>

HGDIOBJ GetStockObject(int object) {
    static const CBrush nullBrush;
    if (object == NULL_BRUSH)
        return const_cast<CBrush*>(&nullBrush);
    return nullptr;
}

HBRUSH GetSysColorBrush(int index) {
    static std::mutex mutex;
    static std::map<int, CBrush> brushes;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = brushes.find(index);
    if (it == brushes.end())
        it = brushes.emplace(index, CBrush(GetSysColor(index))).first;
    return &it->second;
}

HBRUSH DefaultCtlColor(CDC* dc, UINT) {
    if (dc) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    }
    return GetSysColorBrush(COLOR_BTNFACE);
}
