#pragma once

// The program-wide UI scale: every window is laid out on a base layout (the main window on
// 999 x 640) and every position, size and font pixel size is multiplied by one factor, 1.0 to
// 5.0 in steps of 0.25, chosen from the logical DPI of the screen. GUI thread only.

#include <array>

class QWidget;

inline constexpr int kUiScaleStepCount = 17;

// Step i (0..15) is taken when the DPI ratio (logical DPI / 96) is strictly below threshold i;
// a ratio at or above the last threshold takes step 16.
inline constexpr std::array<double, kUiScaleStepCount - 1> kUiScaleThresholds = {
    1.1, 1.4, 1.6, 1.8, 2.1, 2.3, 2.6, 2.8, 3.1, 3.3, 3.6, 3.8, 4.1, 4.3, 4.6, 4.8};

// The step (0..16) of a DPI ratio, compared in extended precision.
int uiScaleStepForRatio(long double ratio);
// The step of a screen's logical DPI: the ratio dpi / 96 computed in extended precision.
int uiScaleStepForDpi(double logicalDpi);
// The factor of step 0..16: 1.0 + 0.25 * step.
double uiScaleFactorOfStep(int step);

// trunc(length x scale): the scaled length, truncated toward zero.
int scaledLength(int length, double scale);

// Sets the widget's geometry to (x, y, w, h), each multiplied by `scale` and truncated alone,
// then makes `scale` the program-wide factor.
void SetScaledGeometry(QWidget* widget, double scale, int x, int y, int w, int h);
// Multiplies the widget's current x, y, width and height by `scale`, each truncated; the
// program-wide factor stays.
void ScaleGeometry(QWidget* widget, double scale);

void SetScaleFactor(double value);
// The program-wide factor; 1.0 until something sets it.
double ScaleFactor();
