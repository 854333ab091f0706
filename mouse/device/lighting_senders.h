#pragma once

// The lighting senders: a two-byte lighting header at 0x0446 and the lighting records from
// 0x0448, in one of three layouts chosen by the current product: the "6390" layout and the
// light-class-4 layout (one lighting set for the whole mouse, from profile 0, a record per
// effect) and the per-profile layout of every other product (record i holds the current effect of
// profile i). Every report is followed by 10 ms. GUI thread only.

#include "mouse/device/mouse_settings.h"

// The lighting effects (`LedMode`, the index of `LED_MODE`).
enum LedEffect : std::uint8_t {
    kBreathing = 0,
    kRainbow = 1,
    kFullLighted = 2,
    kWave = 3,
    kGoWithoutTrace = 4,
    kReactive = 5,
    kFlash = 6,
    kLightOff = 7,
    kSevenColourBreathing = 8,
};

// Writes the lighting of `DeviceSettings` (header, then the records of the product's layout);
// no apply report (the batch applies it). Returns 1, or 0 at the first report that fails, with
// the line "SendLedState Unable to send a feature report.\n".
int SendLedState();

// Writes the lighting of the record at once: the header and records as SendLedState does (the
// "6390" layout with its empty record 5 in addition), the apply report 0x04, then for every
// product but "6390" the record's current profile at 0x002C (SendProfileIndexOf, no apply).
// Returns 1, or 0 when a report fails; a failed lighting or apply report writes the line
// "SendSingleLedStateWithData Unable to send a feature report.\n".
int SendSingleLedStateWithData(const MouseSettings& settings);
