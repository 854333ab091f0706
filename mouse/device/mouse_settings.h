#pragma once

// The settings records of the mouse program: one `MouseSettings` per product, with five
// on-board profiles. Plain value types; GUI thread only.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kProfileCount = 5;
inline constexpr int kStageCount = 5;
inline constexpr int kButtonCount = 42;
inline constexpr int kKeyInfoCount = 63;
inline constexpr int kLedModeCount = 9;

// One DPI stage; x and y are sensor register steps.
struct DpiInfo {
    std::uint8_t used = 0;
    std::uint8_t link = 0;
    std::uint32_t xy = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const DpiInfo&) const = default;
};

// One three-byte event of a button record (the encoding of the macro files' events).
struct KeyInfo {
    std::uint8_t map = 0;
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    bool operator==(const KeyInfo&) const = default;
};

// One button assignment.
struct ButtonInfo {
    std::int32_t ID = 0;
    std::int32_t Fun = 0;
    std::int32_t LoopNumber = 0;
    std::int32_t KeyNumber = 0;
    std::array<::KeyInfo, kKeyInfoCount> KeyInfo{};
    std::uint8_t Res1 = 0;
    std::uint8_t Res2 = 0;
    std::uint8_t Res3 = 0;
    std::uint8_t Res4 = 0;
    QString macroname;
    bool operator==(const ButtonInfo&) const = default;
};

// One lighting effect's settings; `RGB` is invalid until set.
struct LedModeInfo {
    QColor RGB;
    std::int32_t h = 0;
    std::int32_t s = 0;
    std::int32_t v = 0;
    std::int32_t bright = 0;
    std::int32_t breath = 0;
    bool operator==(const LedModeInfo&) const = default;
};

// One on-board profile. Buttons 0..19 front, 20..39 side, 40 wheel up, 41 wheel down.
struct MouseProfile {
    std::uint8_t pollrate = 0;
    std::uint8_t dpi = 0;
    std::uint8_t LedMode = 0;
    std::uint8_t spare = 0;
    std::array<DpiInfo, kStageCount> DPI_INFO{};
    std::uint8_t mousespeed = 0;
    std::uint8_t dbclickspeed = 0;
    std::uint8_t scrollispage = 0;
    std::uint8_t scrollspeed = 0;
    std::uint8_t accelenable = 0;
    std::uint8_t acee = 0;
    std::array<ButtonInfo, kButtonCount> BUTTON_INFO{};
    std::array<LedModeInfo, kLedModeCount> LED_MODE{};
    QString ProfileName;
    QString ProfilePath;
    bool operator==(const MouseProfile&) const = default;
};

// The whole configuration of one product.
struct MouseSettings {
    std::uint8_t ProfileID = 0;
    std::array<MouseProfile, kProfileCount> profiles{};
    std::uint8_t AngleValue = 0;
    std::uint8_t LiftHigh = 0;
    std::uint8_t Count = 0;
    std::array<QString, kProfileCount> profileNames{};
    bool operator==(const MouseSettings&) const = default;
};

// The record the pages edit, load and save.
extern MouseSettings LiveSettings;
// The copy last sent to the mouse; only the send-everything batch writes it.
extern MouseSettings DeviceSettings;

// Colours of on-board profiles 0..4.
extern const std::array<QColor, kProfileCount> DefaultProfileColors;
// The seven preset colours of the lighting page's colour picker.
extern const std::array<QColor, 7> DefaultSwatchColors;

// Records keep indices exactly as the files hold them; these give the value when it indexes an
// array of `count` entries, and 0 when it lies outside.
constexpr int validIndex(int value, int count) {
    return value >= 0 && value < count ? value : 0;
}
inline int currentProfileIndex(const MouseSettings& s) {
    return validIndex(s.ProfileID, kProfileCount);
}
inline int activeStageIndex(const MouseProfile& p) {
    return validIndex(p.dpi, kStageCount);
}
inline int ledModeIndex(const MouseProfile& p) {
    return validIndex(p.LedMode, kLedModeCount);
}
inline MouseProfile& currentProfile(MouseSettings& s) {
    return s.profiles[currentProfileIndex(s)];
}
inline const MouseProfile& currentProfile(const MouseSettings& s) {
    return s.profiles[currentProfileIndex(s)];
}
