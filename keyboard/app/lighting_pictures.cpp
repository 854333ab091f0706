#include "keyboard/app/lighting_pictures.h"

#include "keyboard/app/lighting_tables.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/picture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct LoadedPicture {
    std::u16string name;
    HBITMAP bitmap = nullptr;
    bool decoded = false;  // tried: a file that cannot be read stays null
};

std::vector<LoadedPicture>& Pictures() {
    static std::vector<LoadedPicture> pictures;
    return pictures;
}

std::u16string& Folder() {
    static std::u16string folder;
    return folder;
}

}  // namespace

void LoadLightingPictures(const std::u16string& folder) {
    std::vector<LoadedPicture>& pictures = Pictures();
    if (!pictures.empty())
        return;
    Folder() = folder;
    const size_t count = LightingPictureCount();
    pictures.reserve(count);
    for (size_t i = 0; i < count; ++i)
        pictures.push_back({LightingPictureName(i)});
}

HBITMAP LightingPicture(std::u16string_view name) {
    for (LoadedPicture& p : Pictures()) {
        if (p.name != name)
            continue;
        if (!p.decoded) {
            p.bitmap = LoadPictureFromFile(Folder() + p.name);
            p.decoded = true;
        }
        return p.bitmap;
    }
    return nullptr;
}

HBITMAP SliderFacePicture(int number) {
    const std::string name = std::to_string(number) + ".bmp";
    return LightingPicture(std::u16string(name.begin(), name.end()));
}

void FreeLightingPictures() {
    for (LoadedPicture& p : Pictures())
        if (p.bitmap)
            DeleteObject(p.bitmap);
    Pictures().clear();
}
