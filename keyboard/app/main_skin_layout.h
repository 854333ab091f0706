#pragma once

// Where every control of the main dialog (template 102) sits on its skin, in client pixels,
// and how the skin generator draws it. One table for both: the generator writes these
// rectangles into Skins/Main.ini and draws the pictures around them; the dialog code takes the
// template positions of the items that have no skin key (D1 to D6) from here. Plain data, any
// thread.

#include "keyboard/device/key_codes.h"

#include <cstddef>
#include <string>

struct SkinRect {
    int x, y, w, h;
};

struct SkinPoint {
    int x, y;
};

// How an item's face is drawn in the state pictures.
enum class SkinLook {
    None,      // drawn by the dialog itself (labels, sliders, combo boxes, pictures)
    Keycap,    // a keycap with its legend
    Pill,      // a flat button; its caption is the dialog's
    Labelled,  // a flat button with its legend drawn on the face
    Glyph,     // a small frame button with a symbol (legend: "menu", "help", "min", "close")
    Led,       // a lock light: dark, lit in the hover (= checked) picture
    Brand,     // the maker's word mark
    Recess,    // a sunken strip for a text the dialog draws
    Round,     // a round web button with a letter
    Arrow,     // an arrow button: its face is in Arrow.jpg, the main pictures show the plate
};

// The 106 keys by key code; skin key "KEY_%03X" of KeyCodeToIndex (MainSkinKeyName).
struct MainSkinKey {
    KeyCode code;
    SkinRect rect;
    const char* legend;  // '\n' separates a second line
};
constexpr int kMainSkinKeyCount = 106;
extern const MainSkinKey g_mainSkinKeys[kMainSkinKeyCount];

// Every other item of section "BUTTONINFO" (G keys, Fn, frame buttons, the lighting panel's
// controls) and, with a null key, the template items that have none (D1 to D6).
struct MainSkinItem {
    const char* key;  // BUTTONINFO key, or null for a template-only item
    unsigned controlId;
    SkinRect rect;
    SkinLook look;
    const char* legend;  // legend, symbol name or null
};
extern const MainSkinItem g_mainSkinItems[];
extern const size_t g_mainSkinItemCount;

// Section "BUTTONINFO2": arrow faces in Arrow.jpg. Only x and y are read, as the offset of a
// face of the size of the arrow button ("LEFT_ARROW", "RIGHT_ARROW").
struct MainSkinArrowFace {
    const char* key;  // "UP_ARROW_LEFT1" ...
    SkinRect rect;
    bool up;         // points up (D1 to D6 active) or down (F1 to F4 active)
    bool lit;        // the second variant, drawn lit
    bool rightSide;  // a face of the right arrow
};
constexpr int kMainSkinArrowFaceCount = 8;
extern const MainSkinArrowFace g_mainSkinArrowFaces[kMainSkinArrowFaceCount];
constexpr int kArrowPictureWidth = 96;
constexpr int kArrowPictureHeight = 56;

// The background's size, and the outline of the plate: the mask is white outside it.
constexpr int kMainSkinWidth = 1260;
constexpr int kMainSkinHeight = 440;
constexpr int kMainSkinOutlineCount = 14;
extern const SkinPoint g_mainSkinOutline[kMainSkinOutlineCount];
// The lighting panel's sunken area, behind the controls of the lighting editor.
extern const SkinRect g_mainSkinLightingPanel;

// "KEY_%03X" of the key code's row index.
std::string MainSkinKeyName(KeyCode code);
// The key's row of g_mainSkinKeys; null for a code that has none.
const MainSkinKey* FindMainSkinKey(KeyCode code);
// The item with that BUTTONINFO key (exact spelling); null when none.
const MainSkinItem* FindMainSkinItem(const char* key);
// The item with that control id (the first one, as some keys share a control); null when none.
const MainSkinItem* FindMainSkinItemById(unsigned controlId);
