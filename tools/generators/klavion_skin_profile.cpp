// The profile dialog's skin: Profile.ini and its pictures.

#include "keyboard/app/profile_skin_layout.h"
#include "tools/generators/klavion_skin_draw.h"

#include <QTextStream>

namespace klavion_skin {

namespace {

QImage profileScene(const QImage& plate, Face face) {
    QImage img = plate.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const ProfileSkinItem& item : g_profileSkinItems)
        if (item.look == SkinLook::Labelled)
            drawFlatButton(p, toQRect(item.rect), QString::fromUtf8(item.legend), face);
    return img;
}

}  // namespace

bool writeProfileSkin(const QString& skins) {
    const QPolygon outline = toPolygon(g_profileSkinOutline);
    QImage plate = drawPlate(kProfileSkinWidth, kProfileSkinHeight, outline, 0x50524F46u);
    {
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(legendFont(16, true));
        p.setPen(QColor(214, 216, 222));
        p.drawText(QRect(24, 12, 300, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(g_profileSkinTitle));
        p.setPen(QPen(kOrange, 2));
        p.drawLine(24, 40, 120, 40);
        for (const ProfileSkinItem& item : g_profileSkinItems)
            if (item.look == SkinLook::None)
                drawRecess(p, toQRect(item.rect).adjusted(-3, -3, 3, 3), 4);
    }
    QString ini;
    QTextStream out(&ini);
    out << "; Skin of the profile dialog, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=Profile_back.jpg\nMask=Profile_mask.bmp\n\n[BUTTONINFO]\n";
    for (const ProfileSkinItem& item : g_profileSkinItems)
        out << item.key << '=' << rectValue(item.rect) << '\n';
    out.flush();
    bool ok = writeText(skins + "Profile.ini", ini);
    ok = save(profileScene(plate, Face::Normal), skins + "Profile_back.jpg", "JPEG") && ok;
    ok = save(drawMask(kProfileSkinWidth, kProfileSkinHeight, outline), skins + "Profile_mask.bmp",
              "BMP") &&
         ok;
    const struct {
        Face face;
        const char* name;
    } states[] = {{Face::Normal, "Profile_normal.jpg"},
                  {Face::Over, "Profile_over.jpg"},
                  {Face::Down, "Profile_down.jpg"}};
    for (const auto& s : states)
        ok = save(shiftedForFaces(profileScene(plate, s.face)), skins + s.name, "JPEG") && ok;
    return ok;
}

}  // namespace klavion_skin
