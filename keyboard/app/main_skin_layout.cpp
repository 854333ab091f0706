#include "keyboard/app/main_skin_layout.h"

#include <cstdio>
#include <cstring>

// A 40-pixel key pitch; each keycap leaves 2 pixels to its neighbours. ISO-style rows with the
// two extra keys (left of Z and left of the right Shift), Fn between the right Win and Menu.
const MainSkinKey g_mainSkinKeys[kMainSkinKeyCount] = {
    {1, {102, 98, 36, 36}, "Esc"},         {59, {182, 98, 36, 36}, "F1"},
    {60, {222, 98, 36, 36}, "F2"},         {61, {262, 98, 36, 36}, "F3"},
    {62, {302, 98, 36, 36}, "F4"},         {63, {362, 98, 36, 36}, "F5"},
    {64, {402, 98, 36, 36}, "F6"},         {65, {442, 98, 36, 36}, "F7"},
    {66, {482, 98, 36, 36}, "F8"},         {67, {542, 98, 36, 36}, "F9"},
    {68, {582, 98, 36, 36}, "F10"},        {87, {622, 98, 36, 36}, "F11"},
    {88, {662, 98, 36, 36}, "F12"},        {311, {712, 98, 36, 36}, "PrtSc"},
    {70, {752, 98, 36, 36}, "ScrLk"},      {69, {792, 98, 36, 36}, "Pause"},
    {41, {102, 158, 36, 36}, "~\n`"},      {2, {142, 158, 36, 36}, "!\n1"},
    {3, {182, 158, 36, 36}, "@\n2"},       {4, {222, 158, 36, 36}, "#\n3"},
    {5, {262, 158, 36, 36}, "$\n4"},       {6, {302, 158, 36, 36}, "%\n5"},
    {7, {342, 158, 36, 36}, "^\n6"},       {8, {382, 158, 36, 36}, "&\n7"},
    {9, {422, 158, 36, 36}, "*\n8"},       {10, {462, 158, 36, 36}, "(\n9"},
    {11, {502, 158, 36, 36}, ")\n0"},      {12, {542, 158, 36, 36}, "_\n-"},
    {13, {582, 158, 36, 36}, "+\n="},      {14, {622, 158, 76, 36}, "Backspace"},
    {338, {712, 158, 36, 36}, "Ins"},      {327, {752, 158, 36, 36}, "Home"},
    {329, {792, 158, 36, 36}, "PgUp"},     {325, {842, 158, 36, 36}, "Num"},
    {309, {882, 158, 36, 36}, "/"},        {55, {922, 158, 36, 36}, "*"},
    {74, {962, 158, 36, 36}, "-"},         {15, {102, 198, 56, 36}, "Tab"},
    {16, {162, 198, 36, 36}, "Q"},         {17, {202, 198, 36, 36}, "W"},
    {18, {242, 198, 36, 36}, "E"},         {19, {282, 198, 36, 36}, "R"},
    {20, {322, 198, 36, 36}, "T"},         {21, {362, 198, 36, 36}, "Y"},
    {22, {402, 198, 36, 36}, "U"},         {23, {442, 198, 36, 36}, "I"},
    {24, {482, 198, 36, 36}, "O"},         {25, {522, 198, 36, 36}, "P"},
    {26, {562, 198, 36, 36}, "{\n["},      {27, {602, 198, 46, 36}, "}\n]"},
    {28, {652, 198, 46, 76}, "Enter"},     {339, {712, 198, 36, 36}, "Del"},
    {335, {752, 198, 36, 36}, "End"},      {337, {792, 198, 36, 36}, "PgDn"},
    {71, {842, 198, 36, 36}, "7"},         {72, {882, 198, 36, 36}, "8"},
    {73, {922, 198, 36, 36}, "9"},         {78, {962, 198, 36, 76}, "+"},
    {58, {102, 238, 66, 36}, "Caps Lock"}, {30, {172, 238, 36, 36}, "A"},
    {31, {212, 238, 36, 36}, "S"},         {32, {252, 238, 36, 36}, "D"},
    {33, {292, 238, 36, 36}, "F"},         {34, {332, 238, 36, 36}, "G"},
    {35, {372, 238, 36, 36}, "H"},         {36, {412, 238, 36, 36}, "J"},
    {37, {452, 238, 36, 36}, "K"},         {38, {492, 238, 36, 36}, "L"},
    {39, {532, 238, 36, 36}, ":\n;"},      {40, {572, 238, 36, 36}, "\"\n'"},
    {43, {612, 238, 36, 36}, "|\n\\"},     {75, {842, 238, 36, 36}, "4"},
    {76, {882, 238, 36, 36}, "5"},         {77, {922, 238, 36, 36}, "6"},
    {42, {102, 278, 46, 36}, "Shift"},     {86, {152, 278, 36, 36}, "|\n\\"},
    {44, {192, 278, 36, 36}, "Z"},         {45, {232, 278, 36, 36}, "X"},
    {46, {272, 278, 36, 36}, "C"},         {47, {312, 278, 36, 36}, "V"},
    {48, {352, 278, 36, 36}, "B"},         {49, {392, 278, 36, 36}, "N"},
    {50, {432, 278, 36, 36}, "M"},         {51, {472, 278, 36, 36}, "<\n,"},
    {52, {512, 278, 36, 36}, ">\n."},      {53, {552, 278, 36, 36}, "?\n/"},
    {115, {592, 278, 36, 36}, "_\n\\"},    {54, {632, 278, 66, 36}, "Shift"},
    {328, {752, 278, 36, 36}, "\u2191"},   {79, {842, 278, 36, 36}, "1"},
    {80, {882, 278, 36, 36}, "2"},         {81, {922, 278, 36, 36}, "3"},
    {284, {962, 278, 36, 76}, "Enter"},    {29, {102, 318, 56, 36}, "Ctrl"},
    {347, {162, 318, 36, 36}, "Win"},      {56, {202, 318, 56, 36}, "Alt"},
    {57, {262, 318, 236, 36}, ""},         {312, {502, 318, 36, 36}, "Alt"},
    {348, {542, 318, 36, 36}, "Win"},      {349, {622, 318, 36, 36}, "Menu"},
    {285, {662, 318, 36, 36}, "Ctrl"},     {331, {712, 318, 36, 36}, "\u2190"},
    {336, {752, 318, 36, 36}, "\u2193"},   {333, {792, 318, 36, 36}, "\u2192"},
    {82, {842, 318, 76, 36}, "0"},         {83, {922, 318, 36, 36}, "."},
};

const MainSkinItem g_mainSkinItems[] = {
    // G keys, in a column left of the keys.
    {"FUNC_G1", 1000, {28, 98, 60, 25}, SkinLook::Keycap, "G1"},
    {"FUNC_G2", 1001, {28, 127, 60, 25}, SkinLook::Keycap, "G2"},
    {"FUNC_G3", 1002, {28, 156, 60, 25}, SkinLook::Keycap, "G3"},
    {"FUNC_G4", 1003, {28, 185, 60, 25}, SkinLook::Keycap, "G4"},
    {"FUNC_G5", 1004, {28, 214, 60, 25}, SkinLook::Keycap, "G5"},
    {"FUNC_G6", 1140, {28, 243, 60, 25}, SkinLook::Keycap, "G6"},
    {"FUNC_G7", 1141, {28, 272, 60, 25}, SkinLook::Keycap, "G7"},
    {"FUNC_G8", 1142, {28, 301, 60, 25}, SkinLook::Keycap, "G8"},
    {"FUNC_G9", 1143, {28, 330, 60, 25}, SkinLook::Keycap, "G9"},
    {"KEY_FN", 1174, {582, 318, 36, 36}, SkinLook::Keycap, "Fn"},
    // D1 to D6: a row above F1 to F4, placed by the template.
    {nullptr, 1016, {182, 64, 24, 20}, SkinLook::Keycap, "D1"},
    {nullptr, 1017, {208, 64, 24, 20}, SkinLook::Keycap, "D2"},
    {nullptr, 1018, {234, 64, 24, 20}, SkinLook::Keycap, "D3"},
    {nullptr, 1019, {260, 64, 24, 20}, SkinLook::Keycap, "D4"},
    {nullptr, 1020, {286, 64, 24, 20}, SkinLook::Keycap, "D5"},
    {nullptr, 1021, {312, 64, 24, 20}, SkinLook::Keycap, "D6"},
    // Top plate.
    {"TORVEN_LINK", 1121, {60, 14, 150, 32}, SkinLook::Brand, "ZARVEX"},
    {"FUNC_PROFILES", 1005, {486, 8, 176, 46}, SkinLook::Pill, nullptr},
    {"CONTROL_JDTStatic", 1177, {680, 14, 32, 32}, SkinLook::None, nullptr},
    {"TORVEN_VER", 1134, {840, 18, 130, 20}, SkinLook::Recess, nullptr},
    {"CONTROL_Network", 1219, {990, 16, 22, 22}, SkinLook::Round, "w"},
    {"CONTROL_Facebook", 1220, {1016, 16, 22, 22}, SkinLook::Round, "f"},
    {"CONTROL_twitter", 1221, {1042, 16, 22, 22}, SkinLook::Round, "t"},
    {"CONTROL_MENU", 1139, {1090, 16, 24, 22}, SkinLook::Glyph, "menu"},
    {"CONTROL_HELP", 1122, {1118, 16, 24, 22}, SkinLook::Glyph, "help"},
    {"CONTROL_MINIMIZE", 1123, {1146, 16, 24, 22}, SkinLook::Glyph, "min"},
    {"CONTROL_CLOSE", 1124, {1174, 16, 24, 22}, SkinLook::Glyph, "close"},
    // Flip switch between F1 to F4 and D1 to D6, with its two arrows.
    {"LEFT_ARROW", 1132, {352, 62, 14, 22}, SkinLook::Arrow, nullptr},
    {"FLIP_1", 1130, {368, 62, 22, 22}, SkinLook::Pill, nullptr},
    {"FLIP_0", 1129, {394, 62, 36, 22}, SkinLook::Labelled, "F/D"},
    {"FLIP_2", 1131, {434, 62, 22, 22}, SkinLook::Pill, nullptr},
    {"RIGHT_ARROW", 1133, {458, 62, 14, 22}, SkinLook::Arrow, nullptr},
    // Lock lights above the keypad.
    {"LOCK_NUM", 1126, {846, 78, 28, 10}, SkinLook::Led, "NUM"},
    {"LOCK_CAPS", 1125, {886, 78, 28, 10}, SkinLook::Led, "CAPS"},
    {"LOCK_SCROLL", 1127, {926, 78, 28, 10}, SkinLook::Led, "SCRL"},
    {"LOCK_AB", 1128, {966, 78, 28, 10}, SkinLook::Led, "A/B"},
    // Bottom bar.
    {"FUNC_PROFILE1", 1135, {100, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"FUNC_PROFILE2", 1136, {194, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"FUNC_PROFILE3", 1137, {288, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"FUNC_DEFAULT", 1138, {396, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"FUNC_SWITCH", 1144, {492, 378, 104, 30}, SkinLook::Pill, nullptr},
    {"FUNC_MACRO", 1007, {604, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"CONTROL2_APPLY", 1006, {730, 378, 88, 30}, SkinLook::Pill, nullptr},
    {"CONTROL_OK", 1, {826, 378, 80, 30}, SkinLook::Pill, nullptr},
    {"CONTROL_CANCEL", 2, {914, 378, 80, 30}, SkinLook::Pill, nullptr},
    // Lighting panel: report rate (always shown), panel switch, effect and its settings.
    {"CONTROL_UsbStatic", 1204, {1024, 56, 172, 18}, SkinLook::None, nullptr},
    {"FUNC_REPORT1", 1147, {1024, 76, 40, 22}, SkinLook::Labelled, "125"},
    {"FUNC_REPORT2", 1168, {1068, 76, 40, 22}, SkinLook::Labelled, "250"},
    {"FUNC_REPORT3", 1169, {1112, 76, 40, 22}, SkinLook::Labelled, "500"},
    {"FUNC_REPORT4", 1170, {1156, 76, 40, 22}, SkinLook::Labelled, "1000"},
    {"CONTROL_DengStatic", 1171, {1024, 108, 100, 18}, SkinLook::None, nullptr},
    {"CONTROL_DengStaPic", 1167, {1152, 106, 44, 22}, SkinLook::None, nullptr},
    // The combo boxes' heights include their dropped lists.
    {"CONTROL_XGcombox", 1146, {1024, 134, 172, 22 + 240}, SkinLook::None, nullptr},
    {"CONTROL_LightStatic", 1172, {1024, 164, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_LightSlider", 1178, {1086, 162, 110, 22}, SkinLook::None, nullptr},
    {"CONTROL_SpeedStatic", 1166, {1024, 192, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_SpeedSlider", 1179, {1086, 190, 110, 22}, SkinLook::None, nullptr},
    // Direction: the three groups of keys share one place; the effect picks the group.
    {"CONTROL_BLFXStatic", 1148, {1024, 220, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_BLFXLStaPic", 1149, {1104, 218, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_BLFXRStaPic", 1150, {1152, 218, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_BLFXStatic2", 1148, {1024, 220, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_BLFXLStaPic2", 1149, {1104, 218, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_BLFXRStaPic2", 1150, {1152, 218, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_BLFXStatic3", 1148, {1024, 220, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_BLFXLStaPic3", 1149, {1104, 218, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_BLFXRStaPic3", 1150, {1152, 218, 40, 22}, SkinLook::None, nullptr},
    // Colour and, on the row below, the multicolour switch: each effect shows one of these
    // groups, in one place.
    {"CONTROL_FYYSStatic", 1151, {1024, 248, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_FYYSButton", 1152, {1086, 246, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_FYSJSStaPic", 1175, {1086, 274, 22, 22}, SkinLook::None, nullptr},
    {"CONTROL_FYSJSStatic", 1176, {1112, 276, 86, 18}, SkinLook::None, nullptr},
    {"CONTROL_HXysStatic", 1154, {1024, 248, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_HXysButton", 1155, {1086, 246, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_HXsjsStaPic", 1156, {1086, 274, 22, 22}, SkinLook::None, nullptr},
    {"CONTROL_HXsjsStatic", 1173, {1112, 276, 86, 18}, SkinLook::None, nullptr},
    // Controls the template keeps hidden, in the same places.
    {"CONTROL_JTysStatic", 1157, {1024, 248, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_JTysButton", 1158, {1086, 246, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_TSysStatic", 1186, {1024, 248, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_TSysButton", 1187, {1086, 246, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_TSsjsStaPic", 1188, {1150, 246, 22, 22}, SkinLook::None, nullptr},
    {"CONTROL_TSsjsStatic", 1189, {1174, 248, 24, 18}, SkinLook::None, nullptr},
    {"CONTROL_CDysStatic", 1190, {1024, 248, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_CDysButton", 1191, {1086, 246, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_CDsjsStaPic", 1192, {1150, 246, 22, 22}, SkinLook::None, nullptr},
    {"CONTROL_CDsjsStatic", 1193, {1174, 248, 24, 18}, SkinLook::None, nullptr},
    {"CONTROL_FYCFStatic", 1182, {1024, 276, 60, 18}, SkinLook::None, nullptr},
    {"CONTROL_FYdjcfStatic", 1181, {1086, 276, 50, 18}, SkinLook::None, nullptr},
    {"CONTROL_FYggcfStatc", 1184, {1140, 276, 56, 18}, SkinLook::None, nullptr},
    {"CONTROL_FYdjcfStaPic", 1183, {1086, 296, 40, 16}, SkinLook::None, nullptr},
    {"CONTROL_FYggcfStaPic", 1180, {1140, 296, 40, 16}, SkinLook::None, nullptr},
    // The colour choice of one effect and the user-mode combo of another share a row.
    {"CONTROL_HONGPIC", 1194, {1024, 276, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_HUANGPIC", 1195, {1068, 276, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_LVPIC", 1196, {1112, 276, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_LANPIC", 1197, {1156, 276, 40, 22}, SkinLook::None, nullptr},
    {"CONTROL_umCombo", 1198, {1024, 276, 172, 22 + 120}, SkinLook::None, nullptr},
    {"CONTROL_USERysStatic", 1159, {1024, 306, 74, 18}, SkinLook::None, nullptr},
    {"CONTROL_USERysButton", 1160, {1100, 304, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_USERjsStatic", 1161, {1024, 332, 74, 18}, SkinLook::None, nullptr},
    {"CONTROL_USERjsButton", 1162, {1100, 330, 60, 22}, SkinLook::None, nullptr},
    {"CONTROL_USERgjStatic", 1163, {1024, 358, 74, 18}, SkinLook::None, nullptr},
    {"CONTROL_USERgjStaPic1", 1164, {1100, 356, 30, 22}, SkinLook::None, nullptr},
    {"CONTROL_USERgjStaPic2", 1165, {1134, 356, 30, 22}, SkinLook::None, nullptr},
    {"CONTROL_RGBStatic", 1207, {1024, 388, 30, 18}, SkinLook::None, nullptr},
    {"COLOR_R", 1208, {1058, 386, 44, 20}, SkinLook::None, nullptr},
    {"COLOR_G", 1209, {1106, 386, 44, 20}, SkinLook::None, nullptr},
    {"COLOR_B", 1210, {1154, 386, 44, 20}, SkinLook::None, nullptr},
    {"CONTROL_Color1", 1211, {1024, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color2", 1212, {1046, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color3", 1213, {1068, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color4", 1214, {1090, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color5", 1215, {1112, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color6", 1216, {1134, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color7", 1217, {1156, 410, 18, 8}, SkinLook::None, nullptr},
    {"CONTROL_Color8", 1218, {1178, 410, 18, 8}, SkinLook::None, nullptr},
};
const size_t g_mainSkinItemCount = sizeof(g_mainSkinItems) / sizeof(g_mainSkinItems[0]);

// Faces of the 14 x 22 arrow buttons: a column per key, variant 1 on top, variant 2 below.
// Each face is drawn one pixel up and left of its offset, where the button copies it from.
const MainSkinArrowFace g_mainSkinArrowFaces[kMainSkinArrowFaceCount] = {
    {"UP_ARROW_LEFT1", {5, 5, 14, 22}, true, false, false},
    {"DOWN_ARROW_LEFT1", {29, 5, 14, 22}, false, false, false},
    {"UP_ARROW_RIGHT1", {53, 5, 14, 22}, true, false, true},
    {"DOWN_ARROW_RIGHT1", {77, 5, 14, 22}, false, false, true},
    {"UP_ARROW_LEFT2", {5, 31, 14, 22}, true, true, false},
    {"DOWN_ARROW_LEFT2", {29, 31, 14, 22}, false, true, false},
    {"UP_ARROW_RIGHT2", {53, 31, 14, 22}, true, true, true},
    {"DOWN_ARROW_RIGHT2", {77, 31, 14, 22}, false, true, true},
};

// Clockwise from the top left: a raised middle on top, chamfered corners, an angled left end.
const SkinPoint g_mainSkinOutline[kMainSkinOutlineCount] = {
    {40, 8},     {450, 8},    {466, 1},  {680, 1}, {696, 8}, {1216, 8}, {1254, 46},
    {1254, 396}, {1212, 434}, {48, 434}, {6, 392}, {6, 120}, {14, 100}, {14, 34},
};

const SkinRect g_mainSkinLightingPanel = {1016, 48, 188, 376};

std::string MainSkinKeyName(KeyCode code) {
    char name[16];
    std::snprintf(name, sizeof name, "KEY_%03X", static_cast<unsigned>(KeyCodeToIndex(code)));
    return name;
}

const MainSkinKey* FindMainSkinKey(KeyCode code) {
    for (const MainSkinKey& k : g_mainSkinKeys)
        if (k.code == code)
            return &k;
    return nullptr;
}

const MainSkinItem* FindMainSkinItem(const char* key) {
    if (key == nullptr)
        return nullptr;
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        if (g_mainSkinItems[i].key && std::strcmp(g_mainSkinItems[i].key, key) == 0)
            return &g_mainSkinItems[i];
    return nullptr;
}

const MainSkinItem* FindMainSkinItemById(unsigned controlId) {
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        if (g_mainSkinItems[i].controlId == controlId)
            return &g_mainSkinItems[i];
    return nullptr;
}
