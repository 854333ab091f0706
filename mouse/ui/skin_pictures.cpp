#include "mouse/ui/skin_pictures.h"

#include "mouse/widgets/program_folder.h"

QVector<QString> skinPictures(std::initializer_list<const char*> names) {
    QVector<QString> paths;
    for (const char* name : names)
        paths.append(skinPicturePath(QLatin1String(name) + QLatin1String(".png")));
    return paths;
}

QVector<QString> wheelUpPictures(bool set2) {
    return set2 ? skinPictures({"btn_up4", "btn_up3", "btn_up3"})
                : skinPictures({"btn_up2", "btn_up1", "btn_up1"});
}

QVector<QString> wheelDownPictures(bool set2) {
    return set2 ? skinPictures({"btn_down4", "btn_down3", "btn_down3"})
                : skinPictures({"btn_down2", "btn_down1", "btn_down1"});
}
