#include "mouse/editors/macro_event_codes.h"

#include <array>

namespace {

constexpr std::array<std::uint8_t, kMouseButtonCount> kButtonBits = {0x01, 0x04, 0x02, 0x08, 0x10};

}  // namespace

std::uint8_t mouseButtonBit(int button) {
    return button >= 0 && button < kMouseButtonCount ? kButtonBits[size_t(button)] : 0;
}

int mouseButtonOfBit(int bit) {
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (kButtonBits[size_t(button)] == bit)
            return button;
    }
    return -1;
}

MacroEvent macroButtonEvent(int button, bool release) {
    MacroEvent event;
    event.Map = release ? kButtonReleaseMap : kButtonPressMap;
    event.DataL = mouseButtonBit(button);
    return event;
}

MacroEvent macroMoveEvent(int direction, std::uint8_t distance) {
    MacroEvent event;
    event.Map = kMoveMap;
    const auto negative = static_cast<std::uint8_t>(256 - distance);
    switch (direction) {
        case kMoveLeft:
            event.DataL = negative;
            break;
        case kMoveRight:
            event.DataL = distance;
            break;
        case kMoveUp:
            event.DataH = negative;
            break;
        case kMoveDown:
            event.DataH = distance;
            break;
        default:
            break;
    }
    return event;
}

MacroEvent macroDelayEvent(int milliseconds) {
    int units = milliseconds / 10;
    if (units < 0)
        units = 0;
    if (units > 0xFFFF)
        units = 0xFFFF;
    MacroEvent event;
    event.Map = MacroEvent::kDelayMap;
    event.DataH = static_cast<std::uint8_t>(units / 256);
    event.DataL = static_cast<std::uint8_t>(units % 256);
    return event;
}

DecodedMove decodeMacroMove(const MacroEvent& event) {
    if (event.DataH == 0) {
        if (event.DataL <= kMaxMoveDistance)
            return {kMoveRight, event.DataL};
        return {kMoveLeft, 256 - event.DataL};
    }
    if (event.DataL == 0) {
        if (event.DataH <= kMaxMoveDistance)
            return {kMoveDown, event.DataH};
        return {kMoveUp, 256 - event.DataH};
    }
    return {kMoveLeft, 0};
}
