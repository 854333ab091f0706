#include "keyboard/app/skin_placement.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"

namespace {

constexpr size_t kValueSize = 260;
constexpr char16_t kMissingPlace[] = u"1,1,1,1,x";

}  // namespace

SkinPlace ReadSkinPlace(std::u16string_view iniPath, std::u16string_view section,
                        std::u16string_view key) {
    const std::u16string value =
        IniReadKeptString(iniPath, section, key, kMissingPlace, kValueSize);
    int r[4] = {1, 1, 1, 1};
    // A value cut short counts as missing: half a rectangle would place the control nowhere
    // in particular.
    if (ScanIntList(value, r, 4) != 4)
        return SkinPlace{};
    return SkinPlace{r[0], r[1], r[2], r[3]};
}

void LoadSkinRect(CWnd* control, std::u16string_view iniPath, std::u16string_view section,
                  std::u16string_view key) {
    if (!control)
        return;
    const SkinPlace p = ReadSkinPlace(iniPath, section, key);
    control->MoveWindow(p.x, p.y, p.w, p.h, FALSE);
}

void LoadSkinRectAndImages(CPngButton* button, std::u16string_view iniPath,
                           std::u16string_view section, std::u16string_view key, CDC* normal,
                           CDC* hover, CDC* pressed, CDC* disabled, CDC* checked) {
    if (!button)
        return;
    const SkinPlace p = ReadSkinPlace(iniPath, section, key);
    button->MoveWindow(p.x, p.y, p.w, p.h, FALSE);
    button->SetStateImagesAt(p.x, p.y, normal, hover, pressed, disabled, checked, 1);
    if (p.x == 1 && p.y == 1)
        button->EnableWindow(FALSE);
}

void LoadSkinPos(CWnd* control, std::u16string_view iniPath, std::u16string_view section,
                 std::u16string_view key) {
    if (!control)
        return;
    const SkinPlace p = ReadSkinPlace(iniPath, section, key);
    Rect rc;
    control->GetClientRect(&rc);
    control->MoveWindow(p.x, p.y, rc.Width(), rc.Height(), TRUE);
}

void LoadSkinRectAndImageAt(CPngButton* button, std::u16string_view iniPath,
                            std::u16string_view section, std::u16string_view key,
                            std::u16string_view imageSection, std::u16string_view imageKey,
                            CDC* image) {
    if (!button)
        return;
    const SkinPlace p = ReadSkinPlace(iniPath, section, key);
    button->MoveWindow(p.x, p.y, p.w, p.h, FALSE);
    const SkinPlace face = ReadSkinPlace(iniPath, imageSection, imageKey);
    button->SetStateImagesAt(face.x, face.y, image, image, image, image, image, 1);
}
