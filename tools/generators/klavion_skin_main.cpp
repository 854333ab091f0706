// The main dialog's skin: Main.ini, its background, mask, state pictures and Arrow.jpg.

#include "keyboard/app/main_skin_layout.h"
#include "keyboard/device/key_codes.h"
#include "tools/generators/klavion_skin_draw.h"

#include <QLinearGradient>
#include <QTextStream>

#include <cstdio>

namespace klavion_skin {

namespace {

class MainSkin {
public:
    MainSkin() : m_outline(toPolygon(g_mainSkinOutline)) {
        m_plate = drawPlate(kMainSkinWidth, kMainSkinHeight, m_outline, 0x4B4C5631u);
        QPainter p(&m_plate);
        p.setRenderHint(QPainter::Antialiasing);
        drawRecess(p, QRect(96, 92, 908, 268), 6);  // the key well
        drawRecess(p, QRect(24, 94, 68, 265), 6);   // the G keys
        drawRecess(p, toQRect(g_mainSkinLightingPanel), 8);
        drawScrews(p, {QPoint(30, 70), QPoint(30, 405), QPoint(1232, 70), QPoint(1232, 405)});
        for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
            const MainSkinItem& item = g_mainSkinItems[i];
            if (item.look == SkinLook::Recess)
                drawRecess(p, toQRect(item.rect), 3);
            if (item.look == SkinLook::Led && item.legend) {
                // The light's name, printed on the plate above it.
                p.setFont(legendFont(8, true));
                p.setPen(QColor(170, 172, 178));
                const QRect r = toQRect(item.rect);
                p.drawText(QRect(r.left() - 6, r.top() - 14, r.width() + 12, 12), Qt::AlignCenter,
                           QString::fromUtf8(item.legend));
            }
        }
    }

    // The whole dialog with every drawn control in one face. The Switch-mode faces mark the
    // keys only (the 106 keys and the G keys); everything else keeps its normal face there.
    QImage scene(Face face) const {
        QImage img = m_plate.copy();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool switchFace = face == Face::Color0 || face == Face::Color1;
        for (const MainSkinKey& k : g_mainSkinKeys)
            drawKeycap(p, toQRect(k.rect), QString::fromUtf8(k.legend), face);
        for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
            const MainSkinItem& item = g_mainSkinItems[i];
            const QRect r = toQRect(item.rect);
            const QString legend = item.legend ? QString::fromUtf8(item.legend) : QString();
            const bool gKey = item.key && qstrncmp(item.key, "FUNC_G", 6) == 0;
            const Face f = switchFace && !gKey ? Face::Normal : face;
            switch (item.look) {
                case SkinLook::Keycap:
                    drawKeycap(p, r, legend, f);
                    break;
                case SkinLook::Pill:
                    drawFlatButton(p, r, QString(), f);
                    break;
                case SkinLook::Labelled:
                    drawFlatButton(p, r, legend, f);
                    break;
                case SkinLook::Glyph:
                    drawGlyphButton(p, r, legend, f);
                    break;
                case SkinLook::Led:
                    drawLed(p, r, f);
                    break;
                case SkinLook::Brand:
                    drawBrand(p, r, legend, f);
                    break;
                case SkinLook::Round:
                    drawRoundButton(p, r, legend, f);
                    break;
                case SkinLook::None:
                case SkinLook::Recess:
                case SkinLook::Arrow:
                    break;
            }
        }
        return img;
    }

    // Arrow faces, each on a copy of the plate under its button.
    QImage arrows(const QImage& background) const {
        QImage img(kArrowPictureWidth, kArrowPictureHeight, QImage::Format_RGB32);
        img.fill(QColor(24, 24, 26));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const MainSkinItem* left = FindMainSkinItem("LEFT_ARROW");
        const MainSkinItem* right = FindMainSkinItem("RIGHT_ARROW");
        for (const MainSkinArrowFace& a : g_mainSkinArrowFaces) {
            const SkinRect& button = (a.rightSide ? right : left)->rect;
            const QPoint at(a.rect.x - 1, a.rect.y - 1);
            p.drawImage(at, background.copy(button.x, button.y, button.w, button.h));
            const QRectF r(at, QSizeF(button.w, button.h));
            const qreal hw = r.width() / 2 - 2, hh = r.height() / 4;
            const QPointF c = r.center();
            QPolygonF tri;
            if (a.up)
                tri << c + QPointF(0, -hh) << c + QPointF(hw, hh) << c + QPointF(-hw, hh);
            else
                tri << c + QPointF(0, hh) << c + QPointF(hw, -hh) << c + QPointF(-hw, -hh);
            p.setPen(QPen(QColor(10, 10, 12), 1));
            p.setBrush(a.lit ? kOrange : QColor(200, 202, 208));
            p.drawPolygon(tri);
        }
        return img;
    }

    QImage mask() const { return drawMask(kMainSkinWidth, kMainSkinHeight, m_outline); }

private:
    QPolygon m_outline;
    QImage m_plate;
};

// Main.ini: the keys' rectangles in the order of the key table, computed from each key code.
bool writeMainIni(const QString& path) {
    QString text;
    QTextStream out(&text);
    out << "; Skin of the main dialog, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=main_back.jpg\nMask=main_mask.bmp\nLink=" << kLinkAddress << "\n\n"
        << "[BUTTONINFO]\n";
    for (KeyCode code : g_keyList) {
        const MainSkinKey* key = FindMainSkinKey(code);
        if (key == nullptr) {
            std::fprintf(stderr, "klavion_skin: key code %u has no place in the layout\n", code);
            return false;
        }
        out << QString::fromStdString(MainSkinKeyName(code)) << '=' << rectValue(key->rect) << '\n';
    }
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        if (g_mainSkinItems[i].key)
            out << g_mainSkinItems[i].key << '=' << rectValue(g_mainSkinItems[i].rect) << '\n';
    out << "\n[BUTTONINFO2]\n";
    for (const MainSkinArrowFace& a : g_mainSkinArrowFaces)
        out << a.key << '=' << rectValue(a.rect) << '\n';
    out.flush();
    return writeText(path, text);
}

}  // namespace

bool writeMainSkin(const QString& skins) {
    MainSkin skin;
    const QImage background = skin.scene(Face::Normal);
    bool ok = writeMainIni(skins + "Main.ini");
    ok = save(background, skins + "main_back.jpg", "JPEG") && ok;
    ok = save(skin.mask(), skins + "main_mask.bmp", "BMP") && ok;
    const struct {
        Face face;
        const char* name;
    } states[] = {{Face::Normal, "main_normal.jpg"}, {Face::Over, "main_over.jpg"},
                  {Face::Down, "main_down.jpg"},     {Face::Disable, "main_disable.jpg"},
                  {Face::Color0, "main_color0.jpg"}, {Face::Color1, "main_color1.jpg"}};
    for (const auto& s : states)
        ok = save(shiftedForFaces(skin.scene(s.face)), skins + s.name, "JPEG") && ok;
    ok = save(skin.arrows(background), skins + "Arrow.jpg", "JPEG") && ok;
    ok = writeLightingPictures(skins, background) && ok;
    return ok;
}

}  // namespace klavion_skin
