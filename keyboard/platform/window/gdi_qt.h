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

// Resets a DC (the state of a CDC) to draw into the pixels that surface returns, asked
// again at every drawing call (null: nothing to draw on now), with font selected.
void BindDcToSurface(DcState* state, std::function<QImage*()> surface, HFONT font);
