#include "keyboard/program/program_state.h"

#include "keyboard/platform/system/named_event.h"

#include <array>
#include <vector>

UINT g_lastWinKeyDown = 0;
std::u16string g_linkUrl;
std::u16string g_namedEventPrefix = kNamedEventPrefix;

namespace {

std::array<NamedEvent, kNamedEventCount>& NamedEvents() {
    static std::array<NamedEvent, kNamedEventCount> events;
    return events;
}

}  // namespace

bool MainMessageTagMatches(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_MAIN_INIT:
            return wParam == MAIN_TAG_INIT;
        case WM_MAIN_OPEN:
            return wParam == MAIN_TAG_OPEN;
        case WM_MAIN_KILL:
            return wParam == MAIN_TAG_KILL;
        case WM_MAIN_LANG:
            return wParam == MAIN_TAG_LANG;
        case WM_MAIN_PROFILE:
            return wParam == MAIN_TAG_PROFILE;
        case WM_MAIN_CLOSEDLGS:
            return true;
        default:
            return false;
    }
}

std::u16string NamedEventName(std::u16string_view prefix, int number) {
    std::u16string digits;
    for (char c : std::to_string(number))
        digits.push_back(static_cast<char16_t>(c));
    if (digits.size() < 2)
        digits.insert(digits.begin(), u'0');
    return std::u16string(prefix) + u"Main_" + digits;
}

int CreateNamedEvents() {
    int created = 0;
    auto& events = NamedEvents();
    for (int i = 0; i < kNamedEventCount; ++i) {
        if (events[i].Create(NamedEventName(g_namedEventPrefix, i + 1)))
            ++created;
    }
    return created;
}

void RemoveUnheldNamedEvents() {
    std::vector<std::u16string> names;
    for (int i = 1; i <= kNamedEventCount; ++i)
        names.push_back(NamedEventName(g_namedEventPrefix, i));
    NamedEvent::RemoveUnheld(names);
}

void CloseNamedEvents() {
    for (NamedEvent& event : NamedEvents())
        event.Close();
}

bool IsNamedEventOpen(int number) {
    if (number < 1 || number > kNamedEventCount)
        return false;
    return NamedEvents()[number - 1].IsOpen();
}
