#pragma once

// The products the mouse program knows, one row each. Every product-specific choice reads this
// table: add a column to `ProductInfo` rather than another list of product names. The root
// Config.ini device table (Mouse_List, in this order: the order of the mouse menu) and the udev
// rule of the program folder are generated from it at build time. Plain data: the generator
// needs no Qt.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// One default button assignment: a `ButtonFunctionId` and, for the single-key function (6),
// the `ProgramKeyCode` that goes into `Res1`.
struct DefaultButton {
    std::uint8_t fun;
    std::uint8_t key = 0;
};

// The default functions of a product's front records (from record 0) and side records (from 20).
struct DefaultButtonLayout {
    std::span<const DefaultButton> front;
    std::span<const DefaultButton> side;
};

// Which lighting defaults a product's nine lighting records get.
enum class DefaultLighting : std::uint8_t {
    Red,            // (255, 0, 0), brightness 2, speed 5
    ProfileColour,  // `DefaultProfileColors`[profile], brightness 2, speed 5
    RedBrightSlow,  // (255, 0, 0), brightness 3, speed 1 (effects 1 and 2: speed 4)
};

// Which button records the button sender writes to which device buttons; the same for all five
// profiles. Records 0..front-1 go to device buttons 0..front-1; the sideCount records from
// sideFirst go in order to the device buttons from sideButton; the wheel records 40 and 41 go to
// wheelUp and wheelDown (none when negative). When extraSlot is not negative, that slot gets the
// function extraFunction after the front buttons.
struct DeviceButtonList {
    std::uint8_t front = 0;
    std::uint8_t sideFirst = 20;
    std::uint8_t sideCount = 0;
    std::uint8_t sideButton = 0;
    std::int8_t wheelUp = -1;
    std::int8_t wheelDown = -1;
    std::int8_t extraSlot = -1;
    std::uint8_t extraFunction = 0;
};

// Device buttons firstButton..lastButton sit in the slots from firstSlot on; a device button in
// no range sits in the slot of its own number.
struct SlotRange {
    std::uint8_t firstButton;
    std::uint8_t lastButton;
    std::uint8_t firstSlot;
};

// Traits of a product, or-ed together.
enum ProductTrait : std::uint8_t {
    kNoTraits = 0,
    kLiftOffSetting = 1,     // has the lift-off distance at 0x002A
    kThreeProfiles = 2,      // three on-board profiles, four DPI stages (the DPI page shows four)
    k6390Lighting = 4,       // the "6390" lighting layout, one lighting set for the whole mouse
    kShort3327DpiRange = 8,  // the DPI page's shorter sensor 3327 range (200 to 12400)
    kDpiEnableBoxes = 16,    // the DPI page's stage enable boxes, beside narrower bars
    kNoLowestLiftOff = 32,   // the lift-off menu leaves out its first (lowest) distance
};

// Every product's USB vendor id (the suite's own).
inline constexpr std::uint16_t kProductVendorId = 0x5A58;

// The device releases (bcdDevice) a row stands for; {0, 0}: any release. Products that share a
// product id are told apart by disjoint release windows.
struct ReleaseRange {
    std::uint16_t min = 0;
    std::uint16_t max = 0;
};

struct ProductInfo {
    std::string_view name;                // exact, case-sensitive product name
    std::uint16_t productId;              // USB product id (vendor `kProductVendorId`)
    ReleaseRange release;                 // the releases of that id that are this product
    std::array<std::uint32_t, 5> stages;  // default DPI stage values, stages 1 to 5
    const DefaultButtonLayout* buttons;   // default button functions
    std::uint8_t ledMode;                 // default lighting effect
    DefaultLighting lighting;
    std::uint16_t sensor;                 // sensor part number (DPI stage encoding)
    std::uint8_t lightClass;              // 0..4: lighting report layout and effect menu
    const DeviceButtonList* sentButtons;  // which records the button sender writes where
    std::uint8_t macroSlots;              // device macro slots: 7 or 20
    std::span<const SlotRange> slotRemap = {};
    std::uint8_t traits = kNoTraits;    // `ProductTrait`s
    std::uint8_t defaultProfileId = 0;  // `ProfileID` of the default settings
};

namespace product_defaults {

inline constexpr std::array<std::uint32_t, 5> kStages4To61 = {4, 9, 19, 29, 61};
inline constexpr std::array<std::uint32_t, 5> kStages5To50 = {5, 10, 20, 30, 50};
inline constexpr std::array<std::uint32_t, 5> kStages20To320 = {20, 40, 80, 160, 320};
inline constexpr std::array<std::uint32_t, 5> kStages10To120 = {10, 20, 40, 80, 120};
inline constexpr std::array<std::uint32_t, 5> kStages10To160 = {10, 20, 40, 80, 160};
inline constexpr std::array<std::uint32_t, 5> kStages19To399 = {19, 39, 79, 159, 399};
inline constexpr std::array<std::uint32_t, 5> kStages14To106 = {14, 27, 53, 79, 106};
inline constexpr std::array<std::uint32_t, 5> kStages10To50 = {10, 20, 30, 40, 50};
inline constexpr std::array<std::uint32_t, 5> kStages14To132 = {14, 27, 53, 106, 132};
inline constexpr std::array<std::uint32_t, 5> kStages9To106 = {9, 19, 39, 71, 106};
inline constexpr std::array<std::uint32_t, 5> kStages21To111 = {21, 32, 43, 63, 111};
inline constexpr std::array<std::uint32_t, 5> kStages14To159 = {14, 27, 53, 106, 159};
inline constexpr std::array<std::uint32_t, 5> kStages19To519 = {19, 39, 79, 159, 519};
inline constexpr std::array<std::uint32_t, 5> kStagesFour = {10, 20, 30, 50, 0};

// clang-format off
// Button function ids of the defaults; single keys carry their `ProgramKeyCode`.
using Button = DefaultButton;
inline constexpr Button L{1}, R{2}, M{3}, Fwd{4}, Back{5}, Fire{12}, VolUp{43}, VolDown{44},
    DpiCycle{47}, DpiUp{48}, DpiDown{49}, Light{54};
constexpr Button key(std::uint8_t code) { return {6, code}; }
inline constexpr Button Alt = key(56), Ctrl = key(29), Shift = key(42);

inline constexpr Button kFireFwdBackDpiLight[] = {L, R, M, Fire, Fwd, Back, DpiUp, DpiDown, Light};
inline constexpr Button kFwdBackCycle[] = {L, R, M, Fwd, Back, DpiCycle};
inline constexpr Button kFwdBackDpi[] = {L, R, M, Fwd, Back, DpiUp, DpiDown};
inline constexpr Button kFwdBackDpiLight[] = {L, R, M, Fwd, Back, DpiUp, DpiDown, Light};
inline constexpr Button kFireDpi[] = {L, R, M, Fire, DpiUp, DpiDown};
inline constexpr Button kFireFwdBackCycleLight[] = {L, R, M, Fire, Fwd, Back, DpiCycle, Light};
inline constexpr Button kFireDpiLight[] = {L, R, M, Fire, DpiUp, DpiDown, Light};
inline constexpr Button kModsFireDpiLight[] = {L, R, M, Alt, Ctrl, Shift, Fire, DpiUp, DpiDown,
                                               Light};
inline constexpr Button kFwdBackCycleLight[] = {L, R, M, Fwd, Back, DpiCycle, Light};
inline constexpr Button kFireModsDpi[] = {L, R, M, Fire, Alt, Ctrl, Shift, DpiUp, DpiDown};
inline constexpr Button kModsFireDpi[] = {L, R, M, Alt, Ctrl, Shift, Fire, DpiUp, DpiDown};
inline constexpr Button kFwdBackShiftDpi[] = {L, R, M, Fwd, Back, Shift, DpiUp, DpiDown};
inline constexpr Button kTwiceFwdBackDpiLight[] = {L, R, M, Fwd, Back, Fwd, Back, DpiUp, DpiDown,
                                                   Light};
inline constexpr Button kFireVolumeDpi[] = {L, R, M, Fire, VolUp, VolDown, DpiUp, DpiDown};
inline constexpr Button kFireFwdBackDpi[] = {L, R, M, Fire, Fwd, Back, DpiUp, DpiDown};

// Side records: the digit keys 1 to 9 and 0, keypad plus and minus, "=", ".", keypad * and /.
inline constexpr Button kSideDigitsPlusMinus[] = {
    key(2), key(3), key(4), key(5), key(6), key(7), key(8), key(9), key(10), key(11), key(78),
    key(74)};
inline constexpr Button kSideDigitsKeypad[] = {
    key(2),  key(3),  key(4),  key(5),  key(6),  key(7),   key(8),  key(9),
    key(10), key(11), key(78), key(74), key(13), key(52), key(227), key(226)};
inline constexpr Button kSideModsFwdBack[] = {Alt, Ctrl, Shift, Fwd, Back};
inline constexpr Button kSideDigits1To8[] = {key(2), key(3), key(4), key(5),
                                             key(6), key(7), key(8), key(9)};

inline constexpr DefaultButtonLayout kButtons6390{kFireFwdBackDpiLight, {}};
inline constexpr DefaultButtonLayout kButtons6470{kFwdBackCycle, {}};
inline constexpr DefaultButtonLayout kButtonsTest{kFwdBackDpi, {}};
inline constexpr DefaultButtonLayout kButtons6241G{kFwdBackDpiLight, {}};
inline constexpr DefaultButtonLayout kButtonsVelmora{kFireDpi, kSideDigitsPlusMinus};
inline constexpr DefaultButtonLayout kButtonsStrelok{kFireFwdBackCycleLight, {}};
inline constexpr DefaultButtonLayout kButtonsKadrix{kFireDpiLight, kSideDigitsKeypad};
inline constexpr DefaultButtonLayout kButtonsZorlak{kModsFireDpiLight, {}};
inline constexpr DefaultButtonLayout kButtonsHaldor{kFwdBackCycleLight, {}};
inline constexpr DefaultButtonLayout kButtons6354{kFireModsDpi, {}};
inline constexpr DefaultButtonLayout kButtonsGorvant{kModsFireDpi, {}};
inline constexpr DefaultButtonLayout kButtonsX426{kFwdBackShiftDpi, {}};
inline constexpr DefaultButtonLayout kButtonsQuillon{kTwiceFwdBackDpiLight, {}};
inline constexpr DefaultButtonLayout kButtonsNorvak2{kFireVolumeDpi, kSideModsFwdBack};
inline constexpr DefaultButtonLayout kButtonsLumeth2{kFireFwdBackDpi, {}};
inline constexpr DefaultButtonLayout kButtons6450A{kFwdBackDpi, kSideDigits1To8};

// Device button lists of the button sender, named front count, side (first device button) and
// wheel (wheel-up device button).
inline constexpr DeviceButtonList kFront6Wheel10{.front = 6, .wheelUp = 10, .wheelDown = 11};
inline constexpr DeviceButtonList kFront7Wheel10{.front = 7, .wheelUp = 10, .wheelDown = 11};
inline constexpr DeviceButtonList kFront8Wheel10{.front = 8, .wheelUp = 10, .wheelDown = 11};
inline constexpr DeviceButtonList kFront9Wheel10{.front = 9, .wheelUp = 10, .wheelDown = 11};
inline constexpr DeviceButtonList kFront6Wheel20{.front = 6, .wheelUp = 20, .wheelDown = 21};
inline constexpr DeviceButtonList kFront10Wheel20{.front = 10, .wheelUp = 20, .wheelDown = 21};
inline constexpr DeviceButtonList kFront6Wheel22{.front = 6, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront7Wheel22{.front = 7, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront8Wheel22{.front = 8, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront9Wheel22{.front = 9, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront10Wheel22{.front = 10, .wheelUp = 22, .wheelDown = 23};
// Slot 8 gets "Profile Switch" (59) after the front buttons.
inline constexpr DeviceButtonList kFront8ProfileSwitchWheel22{
    .front = 8, .wheelUp = 22, .wheelDown = 23, .extraSlot = 8, .extraFunction = 59};
inline constexpr DeviceButtonList kFront6Side6Wheel22{
    .front = 6, .sideCount = 12, .sideButton = 6, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront7Side7Wheel22{
    .front = 7, .sideCount = 12, .sideButton = 7, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront8Side8Wheel22{
    .front = 8, .sideCount = 5, .sideButton = 8, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront7Side8Wheel22{
    .front = 7, .sideCount = 8, .sideButton = 8, .wheelUp = 22, .wheelDown = 23};
inline constexpr DeviceButtonList kFront7Side7Wheel24{
    .front = 7, .sideCount = 16, .sideButton = 7, .wheelUp = 24, .wheelDown = 25};
inline constexpr DeviceButtonList kFront6Side6{.front = 6, .sideCount = 12, .sideButton = 6};
inline constexpr DeviceButtonList kFront7{.front = 7};

// Slot remaps of the button sender.
inline constexpr SlotRange kRemap3To5[] = {{3, 3, 5}, {4, 4, 3}, {5, 5, 4}};
inline constexpr SlotRange kRemap3To7[] = {{3, 3, 7}, {4, 4, 3}, {5, 5, 4}, {6, 6, 5}, {7, 7, 6}};
inline constexpr SlotRange kRemap3To6[] = {{3, 3, 6}, {4, 4, 7}, {5, 5, 4}};
inline constexpr SlotRange kRemap6To7[] = {{6, 6, 7}};
inline constexpr SlotRange kRemapOneUp[] = {{7, 22, 8}};

inline constexpr std::uint8_t kSevenMacros = 7, kTwentyMacros = 20;

inline constexpr ReleaseRange kAnyRelease{}, kRelease1xx{0x0100, 0x01FF},
    kRelease2xx{0x0200, 0x02FF}, kRelease3xx{0x0300, 0x03FF};

using enum DefaultLighting;

inline constexpr ProductInfo kProducts[] = {
    // name        id      release      stages          buttons           led  lighting       sensor  class  sent buttons                  macros         remap        traits              default id
    {"TEST",       0x1000, kAnyRelease, kStages10To50,  &kButtonsTest,    3,   Red,           3389,   0,     &kFront7,                     kTwentyMacros},
    {"STRELOK",    0x1001, kAnyRelease, kStages5To50,   &kButtonsStrelok, 3,   Red,           3325,   2,     &kFront8Wheel10,              kSevenMacros,  kRemap3To5},
    {"6318 3327",  0x1002, kAnyRelease, kStages4To61,   &kButtonsStrelok, 3,   Red,           3327,   2,     &kFront8Wheel10,              kSevenMacros,  kRemap3To5,  kShort3327DpiRange},
    {"TOLVEX",     0x1003, kAnyRelease, kStages4To61,   &kButtonsVelmora, 3,   Red,           3327,   3,     &kFront6Side6Wheel22,         kTwentyMacros, {},          kShort3327DpiRange},
    {"TEST xx",    0x1004, kAnyRelease, kStages4To61,   &kButtonsVelmora, 3,   Red,           3325,   3,     &kFront6Side6Wheel22,         kTwentyMacros},
    {"KADRIX",     0x1005, kAnyRelease, kStages10To120, &kButtonsKadrix,  3,   Red,           3360,   3,     &kFront7Side7Wheel24,         kTwentyMacros, kRemapOneUp},
    {"KADRIX2",    0x1006, kAnyRelease, kStages20To320, &kButtonsKadrix,  3,   Red,           3389,   3,     &kFront7Side7Wheel24,         kTwentyMacros, kRemapOneUp},
    {"6120_3389",  0x1007, kAnyRelease, kStages20To320, &kButtonsVelmora, 3,   Red,           3389,   1,     &kFront6Side6,                kTwentyMacros},
    {"ZORLAK4",    0x1008, kAnyRelease, kStages20To320, &kButtonsZorlak,  3,   Red,           3389,   3,     &kFront10Wheel22,             kTwentyMacros},
    {"ZORLAK3",    0x1009, kAnyRelease, kStages10To120, &kButtonsZorlak,  3,   Red,           3333,   3,     &kFront10Wheel22,             kTwentyMacros},
    {"ZORLAK2",    0x100A, kAnyRelease, kStages10To120, &kButtonsZorlak,  3,   Red,           3360,   3,     &kFront10Wheel22,             kTwentyMacros},
    {"6396",       0x100B, kAnyRelease, kStages4To61,   &kButtonsKadrix,  3,   Red,           3327,   3,     &kFront7Side7Wheel22,         kTwentyMacros, {},          kShort3327DpiRange, 1},
    {"6373-A",     0x100C, kAnyRelease, kStages14To132, &kButtonsTest,    3,   Red,           3104,   0,     &kFront6Wheel10,              kSevenMacros},
    {"6241-G",     0x100D, kAnyRelease, kStages20To320, &kButtons6241G,   3,   Red,           3389,   3,     &kFront8Wheel22,              kTwentyMacros},
    {"6241-H",     0x100E, kAnyRelease, kStages4To61,   &kButtons6241G,   3,   Red,           3327,   3,     &kFront8Wheel22,              kTwentyMacros, {},          kShort3327DpiRange},
    {"X404-FPS-2", 0x100F, kRelease3xx, kStages20To320, &kButtons6241G,   3,   Red,           3389,   3,     &kFront8Wheel22,              kTwentyMacros},
    {"X404-FPS-1", 0x100F, kRelease2xx, kStages10To120, &kButtons6241G,   3,   Red,           3360,   3,     &kFront8Wheel22,              kTwentyMacros},
    {"X404",       0x100F, kRelease1xx, kStages5To50,   &kButtons6241G,   3,   Red,           3325,   3,     &kFront8Wheel10,              kTwentyMacros},
    {"VELMORA",    0x1010, kAnyRelease, kStages10To120, &kButtonsVelmora, 0,   ProfileColour, 3360,   0,     &kFront6Side6Wheel22,         kTwentyMacros},
    {"VELMORA3",   0x1011, kAnyRelease, kStages4To61,   &kButtonsVelmora, 0,   ProfileColour, 3327,   0,     &kFront6Side6Wheel22,         kTwentyMacros, {},          kShort3327DpiRange},
    {"GORVANT",    0x1012, kAnyRelease, kStages9To106,  &kButtonsGorvant, 1,   Red,           3327,   0,     &kFront9Wheel22,              kTwentyMacros},
    {"DUSKAR",     0x1013, kAnyRelease, kStages4To61,   &kButtons6390,    3,   Red,           3327,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5,  kShort3327DpiRange},
    {"X771-RGB",   0x1014, kAnyRelease, kStages20To320, &kButtons6241G,   3,   Red,           3389,   3,     &kFront8Wheel22,              kTwentyMacros},
    {"X535-RGB",   0x1015, kAnyRelease, kStages4To61,   &kButtons6241G,   3,   Red,           3327,   3,     &kFront8Wheel22,              kTwentyMacros, {},          kShort3327DpiRange},
    {"HALDOR",     0x1016, kAnyRelease, kStages21To111, &kButtonsHaldor,  3,   Red,           3212,   3,     &kFront7Wheel10,              kTwentyMacros, kRemap6To7},
    {"6354",       0x1017, kAnyRelease, kStages10To160, &kButtons6354,    3,   Red,           3335,   3,     &kFront9Wheel22,              kTwentyMacros},
    {"6354-P3333", 0x1018, kAnyRelease, kStages10To120, &kButtons6354,    3,   Red,           3333,   3,     &kFront9Wheel22,              kTwentyMacros},
    {"X640-RGB",   0x1019, kAnyRelease, kStages4To61,   &kButtons6354,    3,   Red,           3327,   3,     &kFront9Wheel22,              kTwentyMacros, {},          kShort3327DpiRange},
    {"6390",       0x101A, kAnyRelease, kStages14To106, &kButtons6390,    3,   RedBrightSlow, 3104,   0,     &kFront9Wheel10,              kSevenMacros,  {},          k6390Lighting},
    {"EMBRAX",     0x101B, kAnyRelease, kStages5To50,   &kButtonsHaldor,  3,   Red,           3325,   3,     &kFront7Wheel10,              kTwentyMacros},
    {"PRAXEN",     0x101C, kAnyRelease, kStages5To50,   &kButtons6470,    0,   Red,           3325,   0,     &kFront6Wheel20,              kTwentyMacros, kRemap3To6},
    {"X418",       0x101D, kAnyRelease, kStages5To50,   &kButtonsStrelok, 3,   Red,           3325,   3,     &kFront8Wheel10,              kTwentyMacros, kRemap3To7},
    {"6253 3327",  0x101E, kAnyRelease, kStages4To61,   &kButtonsStrelok, 3,   Red,           3327,   3,     &kFront8ProfileSwitchWheel22, kTwentyMacros, kRemap3To7,  kShort3327DpiRange},
    {"X419",       0x101F, kAnyRelease, kStages5To50,   &kButtonsTest,    3,   Red,           3325,   3,     &kFront7Wheel10,              kTwentyMacros},
    {"X426-RGB",   0x1020, kAnyRelease, kStages5To50,   &kButtonsX426,    3,   Red,           3325,   3,     &kFront8Wheel22,              kTwentyMacros},
    {"QUILLON",    0x1021, kAnyRelease, kStages5To50,   &kButtonsQuillon, 3,   Red,           3325,   3,     &kFront10Wheel20,             kTwentyMacros},
    {"X427-PRO",   0x1022, kAnyRelease, kStages10To160, &kButtons6390,    3,   Red,           3335,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5},
    {"X427-RGB",   0x1023, kAnyRelease, kStages5To50,   &kButtons6390,    3,   Red,           3325,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5},
    {"X427-RGB2",  0x1024, kAnyRelease, kStages14To159, &kButtons6390,    3,   Red,           3104,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5},
    {"NORVAK2",    0x1025, kAnyRelease, kStages4To61,   &kButtonsNorvak2, 3,   Red,           3327,   3,     &kFront8Side8Wheel22,         kTwentyMacros, {},          kShort3327DpiRange},
    {"LUMETH2",    0x1026, kAnyRelease, kStages4To61,   &kButtonsLumeth2, 3,   Red,           3327,   3,     &kFront8Wheel22,              kTwentyMacros, kRemap3To7,  kShort3327DpiRange},
    {"RAVOSK",     0x1027, kAnyRelease, kStages4To61,   &kButtonsTest,    3,   Red,           3327,   2,     &kFront7Wheel10,              kTwentyMacros, {},          kShort3327DpiRange},
    {"6405 3327",  0x1028, kAnyRelease, kStages4To61,   &kButtonsTest,    3,   Red,           3327,   2,     &kFront7Wheel10,              kSevenMacros,  {},          kShort3327DpiRange},
    {"6442-1",     0x1029, kAnyRelease, kStages4To61,   &kButtons6470,    3,   Red,           3327,   2,     &kFront6Wheel10,              kSevenMacros,  {},          kShort3327DpiRange},
    {"6442 3389",  0x102A, kRelease1xx, kStages20To320, &kButtons6470,    3,   Red,           3389,   3,     &kFront6Wheel22,              kTwentyMacros},
    {"6442 3399",  0x102A, kRelease2xx, kStages19To399, &kButtons6470,    3,   Red,           3399,   3,     &kFront6Wheel22,              kTwentyMacros, {},          kLiftOffSetting | kDpiEnableBoxes},
    {"6442 3395",  0x102A, kRelease3xx, kStages19To519, &kButtons6470,    3,   Red,           3395,   3,     &kFront6Wheel22,              kTwentyMacros, {},          kLiftOffSetting | kDpiEnableBoxes | kNoLowestLiftOff},
    {"6470-A V1",  0x102B, kAnyRelease, kStages4To61,   &kButtons6470,    0,   RedBrightSlow, 3327,   4,     &kFront6Wheel10,              kSevenMacros,  {},          kShort3327DpiRange},
    {"6466",       0x102C, kAnyRelease, kStages4To61,   &kButtons6470,    0,   RedBrightSlow, 3327,   4,     &kFront6Wheel10,              kSevenMacros,  {},          kShort3327DpiRange},
    {"6450-A",     0x102D, kAnyRelease, kStages4To61,   &kButtons6450A,   3,   Red,           3327,   3,     &kFront7Side8Wheel22,         kTwentyMacros, {},          kShort3327DpiRange},
    {"6452",       0x102E, kAnyRelease, kStages4To61,   &kButtonsTest,    3,   Red,           3327,   3,     &kFront7Wheel22,              kTwentyMacros, {},          kLiftOffSetting | kShort3327DpiRange | kDpiEnableBoxes},
    {"6431",       0x102F, kAnyRelease, kStages19To399, &kButtons6390,    3,   Red,           3399,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5},
    {"6367",       0x1030, kAnyRelease, kStages4To61,   &kButtons6390,    3,   Red,           3327,   3,     &kFront9Wheel22,              kTwentyMacros, kRemap3To5,  kShort3327DpiRange},
    {"6247 3325",  0x1031, kAnyRelease, kStagesFour,    &kButtonsHaldor,  3,   Red,           3325,   2,     &kFront7Wheel10,              kSevenMacros,  {},          kThreeProfiles},
    {"6262 3327",  0x1032, kAnyRelease, kStages4To61,   &kButtonsTest,    3,   Red,           3327,   2,     &kFront7Wheel10,              kSevenMacros,  {},          kShort3327DpiRange},
};
// clang-format on

}  // namespace product_defaults

using product_defaults::kProducts;

class QString;

// The row of the product with exactly this name (case-sensitive, no trimming); nullptr for a
// name the table does not list, the empty name included.
const ProductInfo* findProduct(const QString& name);
// True when the product has the trait; false for a name the table does not list.
bool productHasTrait(const QString& name, ProductTrait trait);
