#include "mouse/widgets/ui_scale.h"

#include <QRect>
#include <QWidget>

namespace {

double UiScaleFactor = 1.0;

}  // namespace

int uiScaleStepForRatio(long double ratio) {
    for (int step = 0; step < int(kUiScaleThresholds.size()); ++step) {
        if (ratio < static_cast<long double>(kUiScaleThresholds[step]))
            return step;
    }
    return kUiScaleStepCount - 1;
}

int uiScaleStepForDpi(double logicalDpi) {
    return uiScaleStepForRatio(static_cast<long double>(logicalDpi) / 96.0L);
}

double uiScaleFactorOfStep(int step) {
    if (step < 0)
        step = 0;
    if (step >= kUiScaleStepCount)
        step = kUiScaleStepCount - 1;
    return 1.0 + 0.25 * step;
}

int scaledLength(int length, double scale) {
    return static_cast<int>(length * scale);
}

void SetScaledGeometry(QWidget* widget, double scale, int x, int y, int w, int h) {
    if (widget) {
        widget->setGeometry(scaledLength(x, scale), scaledLength(y, scale), scaledLength(w, scale),
                            scaledLength(h, scale));
    }
    UiScaleFactor = scale;
}

void ScaleGeometry(QWidget* widget, double scale) {
    if (!widget)
        return;
    const QRect g = widget->geometry();
    widget->setGeometry(scaledLength(g.x(), scale), scaledLength(g.y(), scale),
                        scaledLength(g.width(), scale), scaledLength(g.height(), scale));
}

void SetScaleFactor(double value) {
    UiScaleFactor = value;
}

double ScaleFactor() {
    return UiScaleFactor;
}
