#pragma once

// The lighting preview as a model that knows no window: one step per tick computes a colour
// for the key buttons of the chosen effect, or clears them, and hands the result to a sink.
// UI thread (the main dialog's preview timer); tests drive it directly.

#include "keyboard/app/lighting_preview_tables.h"
#include "keyboard/platform/window/window_types.h"

#include <array>
#include <cstdint>
#include <random>

// Where a step's output goes: a key button's border colour, or every key without one.
class PreviewKeySink {
public:
    virtual void PaintKey(UINT id, COLORREF colour) = 0;
    virtual void ClearKeys() = 0;

protected:
    ~PreviewKeySink() = default;
};

// What a step reads of the lighting editor's state.
struct PreviewSettings {
    int effect = 0;
    bool multicolor = false;
    int direction = 0;  // 0: backward, anything else forward
    COLORREF colour = 0;
};

// The fading keys and moving fronts of a reactive effect: a hue and a level per slot, and four
// planes of fronts, one byte per column with bit r for row r (bits 6 and 7 lie below the
// bottom row and are never drawn).
struct FrontSet {
    std::array<uint8_t, 126> hue{};
    std::array<uint8_t, 126> level{};
    std::array<std::array<uint8_t, kPreviewColumns>, 4> planes{};

    // The bit of row in column, set in all four planes.
    void Seed(size_t column, int row);
    // The four planes' bytes of a column ORed.
    uint8_t Column(size_t column) const;
};

enum FrontSetIndex : size_t {
    kRippleSet = 0,    // effect 13
    kScriptSet = 1,    // effect 14
    kTwinkleSet = 2,   // effects 10 and 15
    kTwoSourceSet = 3  // effect 16
};

struct PreviewState {
    std::array<int, 19> phase{};                   // by effect: 1, 2, 3, 4, 5, 12
    std::array<int, kPreviewSlotCount> offsets{};  // effect 11
    bool offsetsReady = false;
    int counter = 0;  // effects 14, 15 and 18
    int hue = 0;      // effect 14
    int scriptPhase = 0;
    int twinklePosition = 0;    // effect 10
    bool rippleSeeded = false;  // effect 13
    std::array<FrontSet, 4> sets{};
    std::array<bool, 21> busy{};  // by effect
};

// forward: value + step, less modulus when that reaches it; backward: value - step, plus
// modulus when negative.
int PreviewAdvance(bool forward, int value, int step, int modulus);
// Each channel x level / 255, rounded toward zero.
COLORREF ScaleColour(COLORREF colour, int level);
// A level one fade step lower (the scripted drawing's set fades faster at the top).
int FadeLevel(int level, bool scripted);
// The fronts of all columns one tick on: diagonally (each seeded cell widens into a diamond
// ring, one cell per tick) or as rain (straight down or up).
void AdvanceDiagonal(FrontSet& set);
void AdvanceRain(FrontSet& set);

class LightingPreview {
public:
    LightingPreview();

    // One tick of settings.effect. Effects 7, 8, 9, 17 and unknown codes clear the keys,
    // effect 20 leaves them alone. A nested call of the step under way does nothing.
    void Step(const PreviewSettings& settings, PreviewKeySink& sink);
    // The restart after an effect change: the script, the shared counters and the sets of
    // effects 10, 15 and 16 start again; the wave phases, effect 11's offsets, effect 10's
    // position and the sets of effects 13 and 14 stay.
    void PreviewReset();
    // The random source of the hues; tests seed it.
    void Seed(uint32_t seed) { random_.seed(seed); }

    PreviewState& State() { return state_; }
    const PreviewState& State() const { return state_; }

private:
    int RandomHue();
    bool Forward() const { return settings_.direction != 0; }

    void RowWave(PreviewKeySink& sink);
    void CometWave(PreviewKeySink& sink);
    void PathWave(PreviewKeySink& sink);
    void ColourCycle(PreviewKeySink& sink);
    void Breathing(PreviewKeySink& sink);
    void Static(PreviewKeySink& sink);
    void Twinkle(PreviewKeySink& sink);
    void KeyCycle(PreviewKeySink& sink);
    void VerticalBands(PreviewKeySink& sink);
    void BouncingRipple(PreviewKeySink& sink);
    void ScriptedDrawing(PreviewKeySink& sink);
    void Rain(PreviewKeySink& sink);
    void TwoSourceRipple(PreviewKeySink& sink);
    void Rings(PreviewKeySink& sink);

    void Spawn(FrontSet& set);
    void Render(FrontSet& set, bool scripted, PreviewKeySink& sink);
    void Light(FrontSet& set, UINT id, int hue);

    PreviewState state_;
    PreviewSettings settings_;
    std::minstd_rand random_;
};
