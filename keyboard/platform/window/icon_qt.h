#pragma once
// Private to the window layer and its tests: the picture of an icon.

#include "keyboard/platform/window/icon.h"

#include <QImage>

// A copy of the icon's picture; a null image for a dead handle. Any thread.
QImage IconPicture(HICON icon);
// The icon file's picture of this width (an icon file holds several sizes), else the first
// picture; a null image for a dead handle. Any thread.
QImage IconPictureOfWidth(HICON icon, int width);
