#pragma once

// Where the controls of the combined key editor (template 134) sit on its skin, in client
// pixels, and how the skin generator draws them; the generator writes the rectangles of the
// items with a key into Skins/Composite.ini, and the template takes every item's rectangle
// from here (the keyless ones keep it). Plain data, any thread.

#include "keyboard/app/main_skin_layout.h"

// The page an item's face belongs to in the generated pictures.
enum class CompositeSkinGroup {
    Frame,  // the editor's own buttons: the key set (macro2 in macro-only mode)
    Macro,  // the macro page's buttons: the macro set
    Page,   // the page picture: the panel of the current page
    Plain,  // labels, edits, lists and check boxes: drawn by the editor
};

struct CompositeSkinItem {
    const char* key;  // BUTTONINFO key of Composite.ini, or null for a template-only item
    unsigned controlId;
    SkinRect rect;
    SkinLook look;
    CompositeSkinGroup group;
    const char* legend;
};
constexpr int kCompositeSkinItemCount = 40;
extern const CompositeSkinItem g_compositeSkinItems[kCompositeSkinItemCount];

// The item of a control id; null for an id that has none.
const CompositeSkinItem* FindCompositeSkinItem(unsigned controlId);

constexpr int kCompositeSkinWidth = 600;
constexpr int kCompositeSkinHeight = 440;
constexpr int kCompositeSkinOutlineCount = 8;
extern const SkinPoint g_compositeSkinOutline[kCompositeSkinOutlineCount];
