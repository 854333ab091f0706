#include "keyboard/app/main_dialog_template.h"

#include "keyboard/app/key_table.h"
#include "keyboard/app/lighting_tables.h"
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/platform/window/combo_box.h"
#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/static_styles.h"
#include "keyboard/platform/window/window_constants.h"

namespace {

// 611 x 304 dialog units of the 8-point dialog font.
constexpr int kTemplateWidth = 611 * 3 / 2;
constexpr int kTemplateHeight = 304 * 13 / 8;

struct ItemRow {
    UINT id;
    DialogItemKind kind;
    bool visible;
    DWORD style;
};

constexpr DWORD kPicture = SS_NOTIFY | SS_BITMAP;
constexpr DWORD kSlider = SS_NOTIFY | SS_BITMAP | WS_TABSTOP;

// The lighting panel's controls start hidden; the panel shows them when it opens. Its switch,
// its label and the report rate's label stay, with the report-rate buttons.
constexpr ItemRow kLightingItems[] = {
    // labels
    {1148, DialogItemKind::Static, false, 0},
    {1151, DialogItemKind::Static, false, 0},
    {1154, DialogItemKind::Static, false, 0},
    {1159, DialogItemKind::Static, false, 0},
    {1161, DialogItemKind::Static, false, 0},
    {1163, DialogItemKind::Static, false, 0},
    {1166, DialogItemKind::Static, false, 0},
    {1171, DialogItemKind::Static, true, 0},
    {1172, DialogItemKind::Static, false, 0},
    {1173, DialogItemKind::Static, false, 0},
    {1176, DialogItemKind::Static, false, 0},
    {1204, DialogItemKind::Static, true, 0},
    {1207, DialogItemKind::Static, false, 0},
    // pictures that report clicks: panel switch, direction, multicolour, tools, colour choice
    {IDC_PANEL_SWITCH, DialogItemKind::Static, true, kPicture},
    {IDC_DIRECTION_FIRST, DialogItemKind::Static, false, kPicture},
    {IDC_DIRECTION_SECOND, DialogItemKind::Static, false, kPicture},
    {IDC_OTHER_MULTICOLOUR, DialogItemKind::Static, false, kPicture},
    {IDC_EFFECT_MULTICOLOUR, DialogItemKind::Static, false, kPicture},
    {IDC_PAINT_TOOL, DialogItemKind::Static, false, kPicture},
    {IDC_BASE_TOOL, DialogItemKind::Static, false, kPicture},
    {1194, DialogItemKind::Static, false, kPicture},
    {1195, DialogItemKind::Static, false, kPicture},
    {1196, DialogItemKind::Static, false, kPicture},
    {1197, DialogItemKind::Static, false, kPicture},
    // effect and user-mode combo boxes
    {IDC_EFFECT_COMBO, DialogItemKind::Custom, false, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_USER_MODE_COMBO, DialogItemKind::Custom, false, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
    // colour buttons
    {1152, DialogItemKind::Button, false, 0},
    {1155, DialogItemKind::Button, false, 0},
    {1158, DialogItemKind::Button, false, 0},
    {1160, DialogItemKind::Button, false, 0},
    {1162, DialogItemKind::Button, false, 0},
    {1187, DialogItemKind::Button, false, 0},
    {1191, DialogItemKind::Button, false, 0},
    // picture sliders
    {IDC_BRIGHTNESS_SLIDER, DialogItemKind::Static, false, kSlider},
    {IDC_SPEED_SLIDER, DialogItemKind::Static, false, kSlider},
    // colour edits
    {1208, DialogItemKind::Custom, false, 0},
    {1209, DialogItemKind::Custom, false, 0},
    {1210, DialogItemKind::Custom, false, 0},
    // preset colour pictures
    {1211, DialogItemKind::Static, false, 0},
    {1212, DialogItemKind::Static, false, 0},
    {1213, DialogItemKind::Static, false, 0},
    {1214, DialogItemKind::Static, false, 0},
    {1215, DialogItemKind::Static, false, 0},
    {1216, DialogItemKind::Static, false, 0},
    {1217, DialogItemKind::Static, false, 0},
    {1218, DialogItemKind::Static, false, 0},
    // web buttons
    {1219, DialogItemKind::Button, true, 0},
    {1220, DialogItemKind::Button, true, 0},
    {1221, DialogItemKind::Button, true, 0},
    // progress picture
    {IDC_PROGRESS, DialogItemKind::Static, false, SS_BITMAP},
};

}  // namespace

void RegisterMainDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_KELVRIN_DIALOG;
    t.width = kTemplateWidth;
    t.height = kTemplateHeight;
    t.style = WS_POPUP | WS_VISIBLE;
    for (UINT id : kFrameButtonIds)
        t.items.push_back({id, DialogItemKind::Button, Rect{}, WS_VISIBLE, u""});
    for (const KeyButtonRow& key : g_keyButtons)
        t.items.push_back({key.controlId, DialogItemKind::Button, Rect{}, WS_VISIBLE, u""});
    for (UINT id : kGKeyIds)
        t.items.push_back({id, DialogItemKind::Button, Rect{}, WS_VISIBLE, u""});
    // D1 to D6 have no skin key: the template places them.
    for (UINT id = kExtraKeyFirstId; id <= kExtraKeyLastId; ++id) {
        Rect r;
        if (const MainSkinItem* item = FindMainSkinItemById(id))
            r = Rect{item->rect.x, item->rect.y, item->rect.x + item->rect.w,
                     item->rect.y + item->rect.h};
        t.items.push_back({id, DialogItemKind::Button, r, WS_VISIBLE, u""});
    }
    for (const ItemRow& row : kLightingItems)
        t.items.push_back(
            {row.id, row.kind, Rect{}, row.style | (row.visible ? WS_VISIBLE : 0u), u""});
    RegisterDialogTemplate(t);
}
