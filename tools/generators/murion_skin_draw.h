#pragma once

// Shared drawing of the mouse program's skin generator: the palette, chamfered outlines, letters
// drawn as strokes (no fonts, so every machine draws the same pixels) and the file writer.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace skin {

inline const QColor kBody(20, 21, 22);   // #141516
inline const QColor kPanel(33, 35, 35);  // the pages' background
inline const QColor kWell(24, 25, 26);   // behind the pages
inline const QColor kRed(224, 0, 27);    // #E0001B
inline const QColor kLine(62, 64, 66);   // thin borders
inline const QColor kGreyText(150, 152, 155);

// A rectangle with its corners cut by `cut`.
QPolygonF chamfered(const QRectF& r, qreal cut);

enum class Look { Normal, Hover, Pressed, Disabled };

// The common button face: dark gradient with a grey border, lighter with a red border on hover,
// red when pressed, flat and dim when disabled.
void drawFace(QPainter& p, const QRectF& r, Look look, qreal cut);

// A square check-box indicator `size` pixels wide: a dark square with a grey frame; checked adds
// a red tick.
QImage checkBox(bool checked, int size);

// Draws the text's letters (A-Z as far as drawn, digits, '-', '!', space) with their top-left at
// `origin`, each `height` tall; returns the width drawn.
qreal drawStrokeText(QPainter& p, const char* text, QPointF origin, qreal height, const QColor& c,
                     qreal weight);
// The width drawStrokeText would draw.
qreal strokeTextWidth(const char* text, qreal height);

// A drop-down face `width` x 20 (the report-rate page's 176, the BULLETS chooser's 70): a dark
// field with a thin border and a red arrow 8 to 18 pixels from the right edge.
QImage dropDownField(int width);

// A transparent ARGB32 image.
QImage transparentImage(int w, int h);

// Writes the image to folder/name; false (with a line on stderr) when it cannot.
bool save(const QImage& image, const QString& folder, const QString& name,
          const char* format = "PNG");

// The main window's buttons, markers and wheel markers into the skin folder.
bool saveMainWindowControls(const QString& folder);
// The front and side pictures of every product (skin/mouse/) and the logos (skin/logo/).
bool saveProductPictures(const QString& folder);
// The macro page's icon buttons, command-tree rows, event-row icons and check boxes.
bool saveMacroPagePictures(const QString& folder);
// The recoil and move-row editors' background, bullet strip, bullet marker and BULLETS chooser.
bool saveGunDialogPictures(const QString& folder);

}  // namespace skin
