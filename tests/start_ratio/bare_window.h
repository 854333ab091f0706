#pragma once
// What the bare Qt window shows, for the timing program that starts it.

#include <QRgb>
#include <QSize>

// The size of its one window and the colour that fills it.
inline constexpr QSize kBareWindowSize{800, 600};
inline constexpr QRgb kBareWindowColour = 0x2a5caa;
