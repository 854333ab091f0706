// The combined key editor's skin: Composite.ini and its five picture sets.

#include "keyboard/app/composite_skin_layout.h"
#include "tools/generators/klavion_skin_draw.h"

#include <QLinearGradient>
#include <QTextStream>

namespace klavion_skin {

namespace {

// The five picture sets: the page panel each shows under the page picture, the tint of the
// buttons, and whether the set has a disabled picture of its own.
enum class CompositeSet { Key, Macro, Macro2, Media, Function };

struct CompositeSetLook {
    CompositeSet set;
    const char* prefix;  // file names: prefix + "_normal.jpg" ...
    const char* panelTitle;
    QColor accent;
    bool ownDisabled;
};
const CompositeSetLook kCompositeSets[] = {
    {CompositeSet::Key, "key", "Tecla", QColor(255, 130, 0), false},
    {CompositeSet::Macro, "macro", "Macro", QColor(0, 170, 255), true},
    {CompositeSet::Macro2, "macro2", "Macro", QColor(120, 120, 255), true},
    {CompositeSet::Media, "media", "Multim\u00eddia", QColor(40, 210, 80), false},
    {CompositeSet::Function, "function", "Fun\u00e7\u00e3o", QColor(230, 60, 160), false},
};

// The page panel: a recess tinted in the page's accent, with the page's name and an accent
// line.
void drawCompositePanel(QPainter& p, const QRect& area, const CompositeSetLook& look) {
    drawRecess(p, area, 6);
    QColor tint = look.accent;
    tint.setAlpha(20);
    p.fillRect(area.adjusted(4, 4, -4, -4), tint);
    p.setPen(QPen(look.accent, 2));
    p.drawLine(area.left() + 12, area.bottom() - 10, area.left() + 120, area.bottom() - 10);
    p.setFont(legendFont(11, true));
    p.setPen(look.accent);
    p.drawText(area.adjusted(0, 0, -12, -16), Qt::AlignRight | Qt::AlignBottom,
               QString::fromUtf8(look.panelTitle));
}

QImage compositeScene(const QImage& plate, const CompositeSetLook& look, Face face,
                      bool background = false) {
    QImage img = plate.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.group == CompositeSkinGroup::Page)
            drawCompositePanel(p, toQRect(item.rect), look);
    }
    // The macro page's buttons belong to the sets that show that page: the page picture of
    // another page shows its own panel there. The background keeps them, so that every
    // button's face lines up with what lies under it.
    const bool macroButtons =
        background || look.set == CompositeSet::Macro || look.set == CompositeSet::Macro2;
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.group != CompositeSkinGroup::Frame &&
            !(item.group == CompositeSkinGroup::Macro && macroButtons))
            continue;
        const QString legend = item.legend ? QString::fromUtf8(item.legend) : QString();
        drawFlatButton(p, toQRect(item.rect), legend, face);
        if (look.set != CompositeSet::Key && face != Face::Disable) {
            p.setPen(QPen(look.accent, 1));
            p.setBrush(Qt::NoBrush);
            p.drawLine(item.rect.x + 6, item.rect.y + item.rect.h - 3,
                       item.rect.x + item.rect.w - 6, item.rect.y + item.rect.h - 3);
        }
    }
    return img;
}

}  // namespace

bool writeCompositeSkin(const QString& skins) {
    const QPolygon outline = toPolygon(g_compositeSkinOutline);
    QImage plate = drawPlate(kCompositeSkinWidth, kCompositeSkinHeight, outline, 0x434F4D50u);
    {
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kOrange, 2));
        p.drawLine(58, 44, 160, 44);
        for (const CompositeSkinItem& item : g_compositeSkinItems)
            if (item.controlId == 1127 || item.controlId == 1125)
                drawRecess(p, toQRect(item.rect).adjusted(-3, -3, 3, 3), 4);
    }
    QString ini;
    QTextStream out(&ini);
    out << "; Skin of the key editor, written by klavion_skin from the layout table.\n"
        << "[SCREEN]\nMain=Composite_back.jpg\nMask=Composite_mask.bmp\n\n[BUTTONINFO]\n";
    for (const CompositeSkinItem& item : g_compositeSkinItems)
        if (item.key)
            out << item.key << '=' << rectValue(item.rect) << '\n';
    out.flush();
    bool ok = writeText(skins + "Composite.ini", ini);
    ok = save(compositeScene(plate, kCompositeSets[0], Face::Normal, true),
              skins + "Composite_back.jpg", "JPEG") &&
         ok;
    ok = save(drawMask(kCompositeSkinWidth, kCompositeSkinHeight, outline),
              skins + "Composite_mask.bmp", "BMP") &&
         ok;
    for (const CompositeSetLook& look : kCompositeSets) {
        const struct {
            Face face;
            const char* suffix;
        } faces[] = {{Face::Normal, "_normal.jpg"},
                     {Face::Over, "_over.jpg"},
                     {Face::Down, "_down.jpg"},
                     {Face::Disable, "_disable.jpg"}};
        for (const auto& f : faces) {
            if (f.face == Face::Disable && !look.ownDisabled)
                continue;
            const QString name = QString::fromUtf8(look.prefix) + f.suffix;
            ok = save(shiftedForFaces(compositeScene(plate, look, f.face)), skins + name, "JPEG") &&
                 ok;
        }
    }
    return ok;
}

}  // namespace klavion_skin
