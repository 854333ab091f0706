#include "mouse/device/default_settings.h"

#include "mouse/device/products.h"
#include "mouse/device/settings_paths.h"

namespace {

constexpr int kWheelUpRecord = 40;
constexpr int kWheelDownRecord = 41;
constexpr int kSideFirstRecord = 20;
constexpr int kFunWheelUp = 52;
constexpr int kFunWheelDown = 53;
constexpr int kFunSingleKey = 6;

void applyButtons(MouseProfile& profile, const DefaultButtonLayout& layout) {
    const auto assign = [&](int record, const DefaultButton& button) {
        ButtonInfo& info = profile.BUTTON_INFO[record];
        info.Fun = button.fun;
        if (button.fun == kFunSingleKey)
            info.Res1 = button.key;
    };
    for (std::size_t i = 0; i < layout.front.size(); ++i)
        assign(static_cast<int>(i), layout.front[i]);
    for (std::size_t i = 0; i < layout.side.size(); ++i)
        assign(kSideFirstRecord + static_cast<int>(i), layout.side[i]);
    profile.BUTTON_INFO[kWheelUpRecord].Fun = kFunWheelUp;
    profile.BUTTON_INFO[kWheelDownRecord].Fun = kFunWheelDown;
}

void applyLighting(MouseProfile& profile, DefaultLighting lighting, int number) {
    for (int effect = 0; effect < kLedModeCount; ++effect) {
        LedModeInfo& led = profile.LED_MODE[effect];
        led.h = 360;
        led.s = 0;
        led.v = 0;
        switch (lighting) {
            case DefaultLighting::ProfileColour:
                led.RGB = DefaultProfileColors[validIndex(number, kProfileCount)];
                led.bright = 2;
                led.breath = 5;
                break;
            case DefaultLighting::RedBrightSlow:
                led.RGB = QColor(255, 0, 0);
                led.bright = 3;
                led.breath = (effect == 1 || effect == 2) ? 4 : 1;
                break;
            case DefaultLighting::Red:
                led.RGB = QColor(255, 0, 0);
                led.bright = 2;
                led.breath = 5;
                break;
        }
    }
}

// The defaults of on-board profile `number` for the product (nullptr: one not in the table).
void fillDefaultProfile(MouseProfile& p, int number, const ProductInfo* product) {
    p = MouseProfile{};
    p.pollrate = 2;
    p.dpi = static_cast<std::uint8_t>(number);
    p.LedMode = 3;
    p.mousespeed = 10;
    p.dbclickspeed = 5;
    p.scrollispage = 0;
    p.scrollspeed = 1;
    p.accelenable = 1;
    p.acee = 1;

    if (product) {
        for (int stage = 0; stage < kStageCount; ++stage) {
            DpiInfo& info = p.DPI_INFO[stage];
            info.used = 1;
            info.link = 1;
            info.xy = info.x = info.y = product->stages[stage];
        }
        applyButtons(p, *product->buttons);
        p.LedMode = product->ledMode;
    }
    applyLighting(p, product ? product->lighting : DefaultLighting::Red, number);
}

}  // namespace

void setModelDefaultProfile(MouseProfile* profile, int number) {
    if (!profile)
        return;
    fillDefaultProfile(*profile, number, findProduct(currentProductName()));
}

void setProductDefaultProfile(MouseProfile* profile, int number, const QString& productName) {
    if (!profile)
        return;
    fillDefaultProfile(*profile, number, findProduct(productName));
}

void setDefaultSettings(MouseSettings* settings) {
    if (!settings)
        return;
    MouseSettings& s = *settings;
    const ProductInfo* product = findProduct(currentProductName());
    s.ProfileID = product ? product->defaultProfileId : 0;
    s.LiftHigh = 2;
    s.AngleValue = 0;
    for (int n = 0; n < kProfileCount; ++n) {
        fillDefaultProfile(s.profiles[n], n, product);
        s.profileNames[n] = QStringLiteral("Profile %1").arg(n + 1);
    }
}
