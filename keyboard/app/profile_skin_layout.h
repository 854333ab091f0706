#pragma once

// Where the controls of the profile dialog (template 131) sit on its skin, in client pixels,
// and how the skin generator draws them; the generator writes the rectangles into
// Skins/Profile.ini. Plain data, any thread.

#include "keyboard/app/main_skin_layout.h"

struct ProfileSkinItem {
    const char* key;  // BUTTONINFO key of Profile.ini
    unsigned controlId;
    SkinRect rect;
    SkinLook look;
    const char* legend;
};
constexpr int kProfileSkinItemCount = 7;
extern const ProfileSkinItem g_profileSkinItems[kProfileSkinItemCount];

constexpr int kProfileSkinWidth = 480;
constexpr int kProfileSkinHeight = 340;
constexpr int kProfileSkinOutlineCount = 8;
extern const SkinPoint g_profileSkinOutline[kProfileSkinOutlineCount];
// The dialog's title, drawn on its plate.
extern const char* const g_profileSkinTitle;
