#pragma once

// Shared drawing of the keyboard program's skin generator: the faces, palette and button, plate
// and mask drawing of every part, the file writers, and each part's entry.

#include "keyboard/app/main_skin_layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klavion_skin {

inline constexpr char kLinkAddress[] = "https://www.zarvex.example/klavion/";
inline constexpr int kJpegQuality = 95;

enum class Face { Normal, Over, Down, Disable, Color0, Color1 };

inline const QColor kOrange(255, 130, 0);
inline const QColor kMarkCyan(0, 200, 255);
inline const QColor kMarkRed(230, 40, 40);
inline const QColor kMarkGreen(40, 210, 80);

QRect toQRect(const SkinRect& r);

template <size_t N>
QPolygon toPolygon(const SkinPoint (&points)[N]) {
    QPolygon poly;
    for (const SkinPoint& p : points)
        poly << QPoint(p.x, p.y);
    return poly;
}

// The legends' font (DejaVu Sans) at a pixel size.
QFont legendFont(int pixelSize, bool bold = false);

// A keycap: a dark skirt, a lighter top face with a top-light gradient, the legend on the top.
void drawKeycap(QPainter& p, const QRect& rect, const QString& legend, Face face);
// A flat button with a glossy top half; the legend, when given, is drawn on it.
void drawFlatButton(QPainter& p, const QRect& rect, const QString& legend, Face face);
// The small frame buttons: menu, help, minimise and close symbols on a flat button.
void drawGlyphButton(QPainter& p, const QRect& rect, const QString& glyph, Face face);
// A lock light: dark in every face but the hover one, which the checked state shows.
void drawLed(QPainter& p, const QRect& rect, Face face);
void drawBrand(QPainter& p, const QRect& rect, const QString& text, Face face);
void drawRoundButton(QPainter& p, const QRect& rect, const QString& letter, Face face);
// A sunken area: darker inside, shadow on top and left, light on the bottom and right.
void drawRecess(QPainter& p, const QRect& rect, qreal radius);
// A plate of brushed metal: a top-to-bottom gradient with horizontal streaks of seeded noise,
// clipped to the outline, whose edge is bevelled (light above, dark below).
QImage drawPlate(int width, int height, const QPolygon& outline, uint32_t seed);
// Four screw heads near the ends of the plate.
void drawScrews(QPainter& p, const std::vector<QPoint>& at);
// Moves the scene one pixel up and left: a button's face at (x, y) comes from (x - 1, y - 1).
QImage shiftedForFaces(const QImage& scene);
// The mask: black on and inside the outline, exactly white outside. No smoothing.
QImage drawMask(int width, int height, const QPolygon& outline);
// Writes the picture in the format ("JPEG" at kJpegQuality, "BMP"); false, with a line on
// stderr, when it cannot.
bool save(const QImage& image, const QString& path, const char* format);
// An INI rectangle value: "x,y,w,h".
QString rectValue(const SkinRect& r);
// Writes the text as UTF-8; false, with a line on stderr, when it cannot.
bool writeText(const QString& path, const QString& text);

// The parts; each writes its files into the folder (ending in '/') and returns false, with a
// line on stderr, when one could not be written.
bool writeLightingPictures(const QString& skins, const QImage& background);
bool writeMainSkin(const QString& skins);
bool writeProfileSkin(const QString& skins);
bool writeCompositeSkin(const QString& skins);
bool writeIcons(const QString& folder);
bool writeDesktopIcons(const QString& folder);

}  // namespace klavion_skin
