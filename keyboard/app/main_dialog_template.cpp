#include "keyboard/app/main_dialog_template.h"

#include "keyboard/app/key_table.h"
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/platform/window/dialog.h"

namespace {

// 611 x 304 dialog units of the 8-point dialog font.
constexpr int kTemplateWidth = 611 * 3 / 2;
constexpr int kTemplateHeight = 304 * 13 / 8;

struct ItemRow {
    UINT id;
    DialogItemKind kind;
    bool visible;
};

// The lighting panel's controls start hidden; the panel shows them when it opens.
constexpr ItemRow kLightingItems[] = {
    // labels
    {1148, DialogItemKind::Static, false},
    {1151, DialogItemKind::Static, false},
    {1154, DialogItemKind::Static, false},
    {1159, DialogItemKind::Static, false},
    {1161, DialogItemKind::Static, false},
    {1163, DialogItemKind::Static, false},
    {1166, DialogItemKind::Static, false},
    {1171, DialogItemKind::Static, false},
    {1172, DialogItemKind::Static, false},
    {1173, DialogItemKind::Static, false},
    {1176, DialogItemKind::Static, false},
    {1204, DialogItemKind::Static, false},
    {1207, DialogItemKind::Static, false},
    // effect and user-mode combo boxes
    {IDC_EFFECT_COMBO, DialogItemKind::Custom, false},
    {1198, DialogItemKind::Custom, false},
    // colour buttons
    {1152, DialogItemKind::Button, false},
    {1155, DialogItemKind::Button, false},
    {1158, DialogItemKind::Button, false},
    {1160, DialogItemKind::Button, false},
    {1162, DialogItemKind::Button, false},
    {1187, DialogItemKind::Button, false},
    {1191, DialogItemKind::Button, false},
    // picture sliders
    {1178, DialogItemKind::Custom, false},
    {1179, DialogItemKind::Custom, false},
    // colour edits
    {1208, DialogItemKind::Custom, false},
    {1209, DialogItemKind::Custom, false},
    {1210, DialogItemKind::Custom, false},
    // preset colour pictures
    {1211, DialogItemKind::Static, false},
    {1212, DialogItemKind::Static, false},
    {1213, DialogItemKind::Static, false},
    {1214, DialogItemKind::Static, false},
    {1215, DialogItemKind::Static, false},
    {1216, DialogItemKind::Static, false},
    {1217, DialogItemKind::Static, false},
    {1218, DialogItemKind::Static, false},
    // web buttons
    {1219, DialogItemKind::Button, true},
    {1220, DialogItemKind::Button, true},
    {1221, DialogItemKind::Button, true},
    // progress picture
    {IDC_PROGRESS, DialogItemKind::Static, false},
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
        t.items.push_back({row.id, row.kind, Rect{}, row.visible ? WS_VISIBLE : 0u, u""});
    RegisterDialogTemplate(t);
}
