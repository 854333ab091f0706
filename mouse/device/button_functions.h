#pragma once

// Mouse button functions and the four bytes of a button slot: a device code and three
// parameters. Code 0x8F is a keyboard shortcut (HID modifier byte: 1 Ctrl, 2 Shift, 4 Alt,
// 8 Windows; HID usage), 0x8E a consumer control (1, 16-bit usage low byte first) or, with
// p2 = 0xFF, a PC function whose number p3 the mouse reports back. Pure lookups, any thread.

#include "mouse/device/mouse_settings.h"

#include <array>
#include <cstdint>

// The function id that a `ButtonInfo` keeps in `Fun`.
using ButtonFunctionId = std::int32_t;

// The functions whose slot bytes take parameters from the record.
inline constexpr ButtonFunctionId kFunctionSingleKey = 6;
inline constexpr ButtonFunctionId kFunctionComboKey = 7;
inline constexpr ButtonFunctionId kFunctionFireKey = 12;
inline constexpr ButtonFunctionId kFunctionLightingSwitch = 54;
inline constexpr ButtonFunctionId kFunctionSniper = 55;
inline constexpr ButtonFunctionId kFunctionMacro = 200;
inline constexpr ButtonFunctionId kFunctionGunFile = 510;

using ButtonSlotBytes = std::array<std::uint8_t, 4>;

struct ButtonFunction {
    ButtonFunctionId id;
    ButtonSlotBytes bytes;  // code, p1, p2, p3
};

// The 54 functions; ids occur once.
extern const std::array<ButtonFunction, 54> ButtonFunctionTable;

// The table bytes of the id (first row with it); four zeros for an id without a row.
ButtonSlotBytes functionBytes(ButtonFunctionId id);

// How a macro button runs its macro (`Res1` of a macro or gun-file record).
enum MacroRunMode : std::uint8_t {
    kRunLoopCount = 0,    // `LoopNumber` times
    kRunWhileHeld = 1,    // repeated while the button is held
    kRunUntilPressed = 2  // repeated until the button is pressed again
};

// The slot bytes of a record, for a product with the sensor and whose lighting switch takes
// eight steps (light class 4 and "6390") or four. `macroSlot` is the device macro slot of a
// macro or gun-file record. Functions without parameters are their table bytes:
//   single key  90 00 usage(Res1) 00          (usage 0 for a key code without one)
//   combo key   8F modifiers key 00           (the first 10 `KeyInfo` map bytes as HID usages)
//   fire key    99 81 03 00 when Res1 is 0, else 99 Res1 LoopNumber KeyNumber/10
//   sniper      9A 01 r r                     (r = sniperRegister(Res1, sensor))
//   lighting    9B 08|04 00 00
//   macro/gun   code m Loop(low, high) | code m+0x80 FF FF | code m+0x40 FF FF by `Res1`
//               (a run mode above 2 is taken as 0)
ButtonSlotBytes buttonSlotBytes(const ButtonInfo& record, int sensor, bool eightLightSteps,
                                std::uint8_t macroSlot);
