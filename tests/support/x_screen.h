#pragma once

// Helpers of the tests under a real X server: synthetic clicks, screen grabs and the windows the
// X server shows. The X parts live in their own files, apart from the X headers' macros.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <functional>
#include <vector>

// A left click at a screen position, through the XTest extension (x_test_click.cpp); false
// without an X display.
bool xTestClick(int x, int y);
// A key press (down) or release of an X key code through the XTest extension (x_test_click.cpp);
// false without an X display.
bool xTestKey(unsigned keyCode, bool down);
// The viewable top-level windows as x, y, width, height (x_top_level_windows.cpp).
std::vector<std::array<int, 4>> xViewableTopLevels();

// The whole screen as the X server shows it (x_screen.cpp).
QImage grabScreen();
// Grabs the screen every 50 ms until `ready` holds for it (at most `ms`); the last grab.
QImage grabUntil(const std::function<bool(const QImage&)>& ready, int ms);
// The bounding box of the pixels in `area` that have exactly this colour.
QRect boundsOfColour(const QImage& image, const QRect& area, QRgb colour);
