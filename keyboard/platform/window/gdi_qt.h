#pragma once
// Private to the window layer and its tests: the Qt side of the drawing objects.

#include "keyboard/platform/window/gdi.h"

#include <QFont>
#include <QImage>
#include <QRegion>

#include <functional>

// The image of a live bitmap; null for a dead or foreign handle.
QImage* BitmapImage(HBITMAP bitmap);
// A new bitmap holding the image (converted to RGB32); null for a null image. Any thread.
HBITMAP AdoptImage(QImage image);
// The Qt font of a live font handle; the default GUI font for a dead or null handle.
QFont QtFontOf(HFONT font);
// The region of a live region handle; null for a dead or foreign handle.
QRegion* RegionOf(HRGN region);

// Told of an opaque solid fill that a DC wrote straight into its surface's image: the image,
// its cacheKey before the fill, the pixels written (image coordinates, inside the image) and
// their colour.
using OpaqueFillObserver =
    std::function<void(QImage* image, qint64 keyBefore, const QRect& pixels, COLORREF colour)>;

// Resets a DC (the state of a CDC) to draw into the pixels that surface returns, asked
// again at every drawing call (null: nothing to draw on now), with font selected; observer,
// when given, hears of the opaque fills it writes.
void BindDcToSurface(DcState* state, std::function<QImage*()> surface, HFONT font,
                     OpaqueFillObserver observer = {});
