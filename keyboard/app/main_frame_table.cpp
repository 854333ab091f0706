#include "keyboard/app/main_frame_table.h"

namespace {

// Faces by name: the normal, hover, pressed and disabled pictures.
constexpr uint8_t N = 0, H = 1, P = 2, D = 3;

}  // namespace

const FrameButtonRow g_frameButtonRows[] = {
    {"TORVEN_LINK", 1121, {N, H, D, N, N}, FrameExtra::LinkTooltip, nullptr},
    {"FUNC_PROFILES", 1005, {N, H, P, N, N}, FrameExtra::RotatedCaption, nullptr},
    {"FUNC_MACRO", 1007, {N, H, P, N, N}, FrameExtra::None, nullptr},
    {"CONTROL_OK", 1, {N, H, P, N, N}, FrameExtra::None, nullptr},
    {"CONTROL_CANCEL", 2, {N, H, P, N, N}, FrameExtra::None, nullptr},
    {"CONTROL_HELP", 1122, {N, H, P, N, N}, FrameExtra::TextTooltip, u"MAIN_HELP_PROMPT"},
    {"CONTROL_CLOSE", 1124, {N, H, P, N, N}, FrameExtra::TextTooltip, u"MAIN_CLOSE_PROMPT"},
    {"CONTROL_MINIMIZE", 1123, {N, H, P, N, N}, FrameExtra::TextTooltip, u"MAIN_MINIMIZE_PROMPT"},
    {"CONTROL_MENU", 1139, {N, H, P, N, N}, FrameExtra::TextTooltip, u"MAIN_MENU_PROMPT"},
    {"CONTROL2_APPLY", 1006, {N, H, P, D, N}, FrameExtra::None, nullptr},
    {"LOCK_CAPS", 1125, {N, N, N, N, H}, FrameExtra::None, nullptr},
    {"LOCK_NUM", 1126, {N, N, N, N, H}, FrameExtra::None, nullptr},
    {"LOCK_SCROLL", 1127, {N, N, N, N, H}, FrameExtra::None, nullptr},
    {"LOCK_AB", 1128, {N, N, N, N, H}, FrameExtra::PaintCallback, nullptr},
    {"FLIP_0", 1129, {N, N, N, N, D}, FrameExtra::PaintCallback, nullptr},
    {"FLIP_1", 1130, {N, H, P, N, D}, FrameExtra::FlipButton, nullptr},
    {"FLIP_2", 1131, {N, H, P, N, D}, FrameExtra::FlipButton, nullptr},
    {"TORVEN_VER", 1134, {N, N, N, N, N}, FrameExtra::VersionCaption, nullptr},
    {"FUNC_PROFILE1", 1135, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_PROFILE2", 1136, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_PROFILE3", 1137, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_DEFAULT", 1138, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_SWITCH", 1144, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"COLOR_R", 1208, {N, N, N, N, N}, FrameExtra::PlaceOnly, nullptr},
    {"COLOR_G", 1209, {N, N, N, N, N}, FrameExtra::PlaceOnly, nullptr},
    {"COLOR_B", 1210, {N, N, N, N, N}, FrameExtra::PlaceOnly, nullptr},
    {"FUNC_REPORT1", 1147, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_REPORT2", 1168, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_REPORT3", 1169, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"FUNC_REPORT4", 1170, {N, H, P, N, D}, FrameExtra::None, nullptr},
    {"KEY_FN", 1174, {N, H, P, N, D}, FrameExtra::None, nullptr},
};
const size_t g_frameButtonRowCount = sizeof(g_frameButtonRows) / sizeof(g_frameButtonRows[0]);

const PlacedControlRow g_placedControlRows[] = {
    {"CONTROL_UsbStatic", 1204},     {"CONTROL_RGBStatic", 1207},
    {"CONTROL_DengStatic", 1171},    {"CONTROL_DengStaPic", 1167},
    {"CONTROL_XGcombox", 1146},      {"CONTROL_JDTStatic", 1177},
    {"CONTROL_LightStatic", 1172},   {"CONTROL_LightSlider", 1178},
    {"CONTROL_SpeedStatic", 1166},   {"CONTROL_SpeedSlider", 1179},
    {"CONTROL_BLFXStatic", 1148},    {"CONTROL_BLFXLStaPic", 1149},
    {"CONTROL_BLFXRStaPic", 1150},   {"CONTROL_FYYSStatic", 1151},
    {"CONTROL_FYYSButton", 1152},    {"CONTROL_FYSJSStaPic", 1175},
    {"CONTROL_FYSJSStatic", 1176},   {"CONTROL_FYCFStatic", 1182},
    {"CONTROL_FYdjcfStatic", 1181},  {"CONTROL_FYggcfStatc", 1184},
    {"CONTROL_FYdjcfStaPic", 1183},  {"CONTROL_FYggcfStaPic", 1180},
    {"CONTROL_HONGPIC", 1194},       {"CONTROL_HUANGPIC", 1195},
    {"CONTROL_LVPIC", 1196},         {"CONTROL_LANPIC", 1197},
    {"CONTROL_HXysStatic", 1154},    {"CONTROL_HXysButton", 1155},
    {"CONTROL_HXsjsStatic", 1173},   {"CONTROL_HXsjsStaPic", 1156},
    {"CONTROL_JTysStatic", 1157},    {"CONTROL_JTysButton", 1158},
    {"CONTROL_USERysStatic", 1159},  {"CONTROL_USERysButton", 1160},
    {"CONTROL_USERjsStatic", 1161},  {"CONTROL_USERjsButton", 1162},
    {"CONTROL_USERgjStatic", 1163},  {"CONTROL_USERgjStaPic1", 1164},
    {"CONTROL_USERgjStaPic2", 1165}, {"CONTROL_Color1", 1211},
    {"CONTROL_Color2", 1212},        {"CONTROL_Color3", 1213},
    {"CONTROL_Color4", 1214},        {"CONTROL_Color5", 1215},
    {"CONTROL_Color6", 1216},        {"CONTROL_Color7", 1217},
    {"CONTROL_Color8", 1218},        {"CONTROL_Network", 1219},
    {"CONTROL_Facebook", 1220},      {"CONTROL_twitter", 1221},
    {"CONTROL_TSysStatic", 1186},    {"CONTROL_TSysButton", 1187},
    {"CONTROL_TSsjsStatic", 1189},   {"CONTROL_TSsjsStaPic", 1188},
    {"CONTROL_CDysStatic", 1190},    {"CONTROL_CDysButton", 1191},
    {"CONTROL_CDsjsStatic", 1193},   {"CONTROL_CDsjsStaPic", 1192},
    {"CONTROL_umCombo", 1198},
};
const size_t g_placedControlRowCount = sizeof(g_placedControlRows) / sizeof(g_placedControlRows[0]);
