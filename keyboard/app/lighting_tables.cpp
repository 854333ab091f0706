#include "keyboard/app/lighting_tables.h"

#include <algorithm>
#include <string>
#include <vector>

void DecodeLightingRecord(const uint8_t* record, LightingUiState& state) {
    state.effect = record[0];
    state.brightness = record[1];
    state.speed = record[2];
    state.direction = record[3];
    state.multicolor = record[4] != 0;
    state.effectColor = RGB(record[5], record[6], record[7]);
    state.reportRate = std::min<int>(record[15], 3);
    state.colorChoice = record[17];
}

bool EffectComboTable::Add(int code) {
    if (count_ >= static_cast<int>(entries_.size()))
        return false;
    entries_[static_cast<size_t>(count_)] = Entry{count_, code};
    ++count_;
    return true;
}

int EffectComboTable::FindEffectComboIndex(int code) const {
    for (int n = 0; n < count_; ++n)
        if (entries_[static_cast<size_t>(n)].code == code)
            return entries_[static_cast<size_t>(n)].index;
    return -1;
}

int EffectComboTable::GetEffectCodeAt(int index) const {
    if (index < 0 || index >= count_)
        return 0;
    return entries_[static_cast<size_t>(index)].code;
}

const LightingVisibilityRow kLightingVisibility[] = {
    {{1146, 1172, IDC_BRIGHTNESS_SLIDER}, 3, kKnownEffects},
    {{1166, IDC_SPEED_SLIDER}, 2, EffectSet({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
    {{IDC_DIRECTION_LABEL, IDC_DIRECTION_FIRST, IDC_DIRECTION_SECOND},
     3,
     EffectSet({1, 2, 3, 12, 18})},
    {{1194, 1195, 1196, 1197}, 4, EffectSet({17})},
    {{1151, IDC_EFFECT_COLOUR, IDC_EFFECT_MULTICOLOUR, 1176}, 4, EffectSet({6, 16})},
    {{1154, IDC_OTHER_COLOUR, 1173, IDC_OTHER_MULTICOLOUR},
     4,
     EffectSet({1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15})},
    {{1159, IDC_PAINT_COLOUR, 1161, IDC_BASE_COLOUR, 1163, IDC_PAINT_TOOL, IDC_BASE_TOOL,
      IDC_USER_MODE_COMBO},
     8,
     EffectSet({kUserModeEffect})},
};
const size_t kLightingVisibilityRowCount = std::size(kLightingVisibility);

const DirectionGroup kDirectionGroups[3] = {
    {EffectSet({1, 2, 3}), u"leftdown.bmp", u"rightup.bmp", u"leftup.bmp", u"rightdown.bmp",
     u"CONTROL_BLFXStatic2", u"CONTROL_BLFXLStaPic2", u"CONTROL_BLFXRStaPic2"},
    {EffectSet({12}), u"updown.bmp", u"downdown.bmp", u"upup.bmp", u"downup.bmp",
     u"CONTROL_BLFXStatic3", u"CONTROL_BLFXLStaPic3", u"CONTROL_BLFXRStaPic3"},
    {EffectSet({18}), u"kuosandown.bmp", u"julong.bmp", u"kuosan.bmp", u"julongdown.bmp",
     u"CONTROL_BLFXStatic", u"CONTROL_BLFXLStaPic", u"CONTROL_BLFXRStaPic"},
};

namespace {

const DirectionGroup* GroupOf(int effect) {
    for (const DirectionGroup& g : kDirectionGroups)
        if (InEffectSet(g.effects, effect))
            return &g;
    return nullptr;
}

int ClampSlider(int value) {
    return std::clamp(value, 0, kSliderMax);
}

// The picture files: the named ones, then the numbered series.
std::vector<std::u16string> BuildPictureNames() {
    std::vector<std::u16string> names = {
        u"dengup.bmp",    u"dengdown.bmp",   u"leftup.bmp",    u"leftdown.bmp",   u"rightup.bmp",
        u"rightdown.bmp", u"upup.bmp",       u"updown.bmp",    u"downdown.bmp",   u"downup.bmp",
        u"kuosan.bmp",    u"kuosandown.bmp", u"julong.bmp",    u"julongdown.bmp", u"hong.bmp",
        u"hongok.bmp",    u"huang.bmp",      u"huangok.bmp",   u"lv.bmp",         u"lvok.bmp",
        u"lan.bmp",       u"lanok.bmp",      u"sjsup.bmp",     u"sjsdown.bmp",    u"user1up.bmp",
        u"user1down.bmp", u"user2up.bmp",    u"user2down.bmp",
    };
    auto numbered = [&](const char* prefix, int first, int last) {
        for (int n = first; n <= last; ++n) {
            const std::string name = prefix + std::to_string(n) + ".bmp";
            names.emplace_back(name.begin(), name.end());
        }
    };
    numbered("", 0, 25);
    numbered("jdt", 1, 10);
    numbered("Color", 1, 8);
    return names;
}

const std::vector<std::u16string>& PictureNames() {
    static const std::vector<std::u16string> names = BuildPictureNames();
    return names;
}

}  // namespace

const DirectionGroup& DirectionPicturesOf(int effect) {
    const DirectionGroup* g = GroupOf(effect);
    return g ? *g : kDirectionGroups[kLeftRightGroup];
}

const DirectionGroup& DirectionPlacesOf(int effect) {
    const DirectionGroup* g = GroupOf(effect);
    return g ? *g : kDirectionGroups[kSpreadGatherGroup];
}

int BrightnessFace(int brightness) {
    return ClampSlider(brightness);
}

int SpeedFace(int speed) {
    return kSpeedFaceFirst + kSliderMax - ClampSlider(speed);
}

int SpeedSliderPos(int speed) {
    return kSliderMax - ClampSlider(speed);
}

const ColourChoicePictures kColourChoicePictures[4] = {
    {u"hong.bmp", u"hongok.bmp"},
    {u"huang.bmp", u"huangok.bmp"},
    {u"lv.bmp", u"lvok.bmp"},
    {u"lan.bmp", u"lanok.bmp"},
};

size_t LightingPictureCount() {
    return PictureNames().size();
}

const char16_t* LightingPictureName(size_t index) {
    return index < PictureNames().size() ? PictureNames()[index].c_str() : nullptr;
}
