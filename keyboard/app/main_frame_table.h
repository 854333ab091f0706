#pragma once

// What the main dialog places from section "BUTTONINFO" of Main.ini besides its keys: the
// frame buttons with their faces, and the lighting-panel and status controls. Plain data.

#include <cstddef>
#include <cstdint>

// How a frame button is finished after its faces are set.
enum class FrameExtra : uint8_t {
    None,
    LinkTooltip,     // tooltip: the link address
    TextTooltip,     // tooltip: the language text of tooltipKey
    RotatedCaption,  // the profile-manager caption, turned by 26.8 degrees
    PaintCallback,   // reports its paints to FramePaintCallback
    FlipButton,      // paint callback, then the Flip enabling
    VersionCaption,  // an empty caption in the small font; disabled
    PlaceOnly,       // no faces (the colour edits)
};

// One control; the faces are indexes of g_skinDCs (normal, hover, pressed, disabled, checked).
struct FrameButtonRow {
    const char* key;
    unsigned controlId;
    uint8_t faces[5];
    FrameExtra extra;
    const char16_t* tooltipKey;
};
extern const FrameButtonRow g_frameButtonRows[];
extern const size_t g_frameButtonRowCount;

// The lighting-panel and status controls that are only moved and sized.
struct PlacedControlRow {
    const char* key;
    unsigned controlId;
};
extern const PlacedControlRow g_placedControlRows[];
extern const size_t g_placedControlRowCount;
