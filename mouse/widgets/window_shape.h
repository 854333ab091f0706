#pragma once

// The shape of a self-drawn window, taken from its picture.

#include <QImage>
#include <QRegion>

// The pixels of the picture that are not fully transparent (alpha above 0), as a region: the
// same pixels as the region of QPixmap::mask() on that picture, built straight from the rows.
// A picture without an alpha channel gives its whole rectangle, a null picture an empty region.
// Any thread.
QRegion opaqueRegion(const QImage& picture);
