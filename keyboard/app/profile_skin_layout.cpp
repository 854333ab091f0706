#include "keyboard/app/profile_skin_layout.h"

// The list on top, the list's own buttons below it on the left, the dialog's on the right.
// Legends in the language of the shipped language file.
const ProfileSkinItem g_profileSkinItems[kProfileSkinItemCount] = {
    {"PROGRAM_LIST", 1007, {24, 48, 432, 200}, SkinLook::None, nullptr},
    {"FUNC_ADD", 1010, {24, 262, 100, 28}, SkinLook::Labelled, "Adicionar"},
    {"FUNC_LOAD", 1008, {132, 262, 100, 28}, SkinLook::Labelled, "Carregar"},
    {"FUNC_DELETE", 1011, {240, 262, 100, 28}, SkinLook::Labelled, "Excluir"},
    {"CONTROL2_APPLY", 1012, {356, 262, 100, 28}, SkinLook::Labelled, "Aplicar"},
    {"CONTROL_OK", 1, {248, 298, 100, 28}, SkinLook::Labelled, "OK"},
    {"CONTROL_CANCEL", 2, {356, 298, 100, 28}, SkinLook::Labelled, "Cancelar"},
};

const SkinPoint g_profileSkinOutline[kProfileSkinOutlineCount] = {
    {18, 2}, {461, 2}, {477, 18}, {477, 321}, {461, 337}, {18, 337}, {2, 321}, {2, 18},
};

const char* const g_profileSkinTitle = "Perfis";
