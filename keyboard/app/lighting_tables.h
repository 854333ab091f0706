#pragma once

// The lighting editor's state and the tables it is driven by: the effect combo's lines, which
// panel controls each effect shows, the direction pictures and places of each effect group,
// the slider faces and the colour-choice pictures. Plain data and pure functions; the main
// dialog holds the state (UI thread).

#include "keyboard/platform/window/window_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

constexpr int kLightingProfileCount = 3;
constexpr size_t kLightingRecordBytes = 42;
constexpr size_t kEffectSlotCount = 32;
// The per-key colour effect with its user lighting modes.
constexpr int kUserModeEffect = 20;
constexpr int kUserModeCount = 10;
constexpr int kSpeedFaceFirst = 6;  // "6.bmp" shows speed 5, "11.bmp" speed 0
constexpr int kSliderMax = 5;

// Control ids of the lighting panel (dialog template 102).
enum LightingControl : UINT {
    IDC_DIRECTION_LABEL = 1148,
    IDC_DIRECTION_FIRST = 1149,
    IDC_DIRECTION_SECOND = 1150,
    IDC_EFFECT_COLOUR = 1152,
    IDC_OTHER_COLOUR = 1155,
    IDC_OTHER_MULTICOLOUR = 1156,
    IDC_PAINT_COLOUR = 1160,
    IDC_BASE_COLOUR = 1162,
    IDC_PAINT_TOOL = 1164,
    IDC_BASE_TOOL = 1165,
    IDC_PANEL_SWITCH = 1167,
    IDC_EFFECT_MULTICOLOUR = 1175,
    IDC_BRIGHTNESS_SLIDER = 1178,
    IDC_SPEED_SLIDER = 1179,
    IDC_COLOUR_CHOICE_FIRST = 1194,  // 1194 to 1197: red, yellow, green, blue
    IDC_USER_MODE_COMBO = 1198,
};

// The editor's view of the shown lighting record and the panel (zero at start).
struct LightingUiState {
    std::array<uint8_t, kEffectSlotCount> effects{};  // the keyboard's effect list, 0 = empty
    int reportRate = 0;                               // 0 to 3
    int colorChoice = 0;                              // 0 to 3, effect 17
    int direction = 0;                                // 255 first direction, 0 second
    int speed = 0;
    int brightness = 0;
    int profile = 0;  // 0 to 2 only: the dialog's setter refuses anything else
    int effect = 0;
    bool panelShown = false;
    bool multicolor = false;
    COLORREF effectColor = 0;
};

// The three lighting records as last read, profile p at p x 42.
using LightingRecordCopy = std::array<uint8_t, kLightingProfileCount * kLightingRecordBytes>;

// Takes the fields of one 42-byte record into the state: effect, brightness, speed, direction,
// multicolour, colour, report rate (above 3 taken as 3) and colour choice.
void DecodeLightingRecord(const uint8_t* record, LightingUiState& state);

// The lines of the effect combo box: entry n is {n, code}. Rebuilt, from empty, each time the
// combo is filled.
class EffectComboTable {
public:
    void Clear() { count_ = 0; }
    // Adds the next line; FALSE when all 32 are taken.
    bool Add(int code);
    int Count() const { return count_; }
    // The first line whose code is code; -1 when none.
    int FindEffectComboIndex(int code) const;
    // The code of a line; 0 (no effect) for -1 (no selection) or an index beyond the lines.
    int GetEffectCodeAt(int index) const;

private:
    struct Entry {
        int index;
        int code;
    };
    std::array<Entry, kEffectSlotCount> entries_{};
    int count_ = 0;
};

// A set of effect codes 0 to 31, one bit each.
constexpr uint32_t EffectSet(std::initializer_list<int> codes) {
    uint32_t bits = 0;
    for (int code : codes)
        bits |= 1u << code;
    return bits;
}
constexpr bool InEffectSet(uint32_t set, int effect) {
    return effect >= 0 && effect < 32 && (set >> effect & 1u) != 0;
}
// The effects the editor knows: 1 to 18 and 20.
constexpr uint32_t kKnownEffects =
    EffectSet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20});

// What selecting an effect writes: the code and the multicolour byte, or the code alone; any
// other code writes nothing.
constexpr uint32_t kEffectsWithMulticolourByte = EffectSet({1, 2, 3, 5, 7, 8, 9, 13, 14, 15});
constexpr uint32_t kEffectsCodeOnly = EffectSet({4, 6, 10, 11, 12, 16, 17, 18, 20});

// Which panel controls an effect shows; every other effect code hides them all, and so does a
// closed panel.
struct LightingVisibilityRow {
    std::array<UINT, 8> ids;
    size_t idCount;
    uint32_t effects;
};
extern const LightingVisibilityRow kLightingVisibility[];
extern const size_t kLightingVisibilityRowCount;

// The direction pictures (first = 1149, second = 1150) of a group for both directions, and the
// Main.ini keys (section "BUTTONINFO") of the label and the two pictures.
struct DirectionGroup {
    uint32_t effects;
    const char16_t* first255;
    const char16_t* second255;
    const char16_t* first0;
    const char16_t* second0;
    const char16_t* labelKey;
    const char16_t* firstKey;
    const char16_t* secondKey;
};
enum DirectionGroupIndex : size_t { kLeftRightGroup = 0, kUpDownGroup = 1, kSpreadGatherGroup = 2 };
extern const DirectionGroup kDirectionGroups[3];
// The pictures of an effect: its group's, the left/right ones for any other effect.
const DirectionGroup& DirectionPicturesOf(int effect);
// The places of an effect: its group's, the spread/gather ones for any other effect.
const DirectionGroup& DirectionPlacesOf(int effect);

// Slider faces, with values beyond 0 to 5 shown as the nearest end: brightness b is face b at
// position b, speed s face 11 - s at position 5 - s.
int BrightnessFace(int brightness);
int SpeedFace(int speed);
int SpeedSliderPos(int speed);

// The colour-choice pictures of 1194 to 1197, unselected and selected.
struct ColourChoicePictures {
    const char16_t* unselected;
    const char16_t* selected;
};
extern const ColourChoicePictures kColourChoicePictures[4];

// Every picture the panel loads from the main skin folder, in load order.
size_t LightingPictureCount();
const char16_t* LightingPictureName(size_t index);

// The panel's controls the main dialog binds: white labels, pictures that report clicks and
// colour buttons.
inline constexpr UINT kLightingLabelIds[] = {1148, 1151, 1154, 1159, 1161, 1163, 1166,
                                             1171, 1172, 1173, 1176, 1204, 1207};
inline constexpr UINT kLightingPictureIds[] = {IDC_DIRECTION_FIRST,
                                               IDC_DIRECTION_SECOND,
                                               IDC_OTHER_MULTICOLOUR,
                                               IDC_PAINT_TOOL,
                                               IDC_BASE_TOOL,
                                               IDC_PANEL_SWITCH,
                                               IDC_EFFECT_MULTICOLOUR,
                                               1194,
                                               1195,
                                               1196,
                                               1197};
inline constexpr UINT kLightingColorButtonIds[] = {
    IDC_EFFECT_COLOUR, IDC_OTHER_COLOUR, 1158, IDC_PAINT_COLOUR, IDC_BASE_COLOUR, 1187, 1191};
