#include "mouse/widgets/ui_scale.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* what;
    long double ratio;
    int step;
};

TEST(UiScale, StepsAreTakenStrictlyBelowEachThreshold) {
    const StepCase cases[] = {
        {"96 dpi", 1.0L, 0},
        {"just below 1.1", 1.0999L, 0},
        {"exactly the double 1.1", static_cast<long double>(1.1), 1},
        {"exactly 1.4", static_cast<long double>(1.4), 2},
        {"exactly 1.6", static_cast<long double>(1.6), 3},
        {"exactly 4.6", static_cast<long double>(4.6), 15},
        {"just below 4.8", 4.7999L, 15},
        {"exactly 4.8", static_cast<long double>(4.8), 16},
        {"far above", 9.0L, 16},
        {"below 1", 0.5L, 0},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(uiScaleStepForRatio(c.ratio), c.step) << c.what;
}

struct DpiCase {
    double dpi;
    double factor;
    int width, height;
};

TEST(UiScale, ScreenDpiGivesFactorAndWindowSize) {
    const DpiCase cases[] = {
        {96, 1.0, 999, 640},    {100, 1.0, 999, 640},    {119.9, 1.25, 1248, 800},
        {120, 1.25, 1248, 800}, {144, 1.5, 1498, 960},   {168, 1.75, 1748, 1120},
        {192, 2.0, 1998, 1280}, {216, 2.25, 2247, 1440}, {480, 5.0, 4995, 3200},
    };
    for (const DpiCase& c : cases) {
        const double factor = uiScaleFactorOfStep(uiScaleStepForDpi(c.dpi));
        EXPECT_EQ(factor, c.factor) << c.dpi << " dpi";
        EXPECT_EQ(scaledLength(999, factor), c.width) << c.dpi << " dpi";
        EXPECT_EQ(scaledLength(640, factor), c.height) << c.dpi << " dpi";
    }
}

TEST(UiScale, BaseWidthOfEveryStepIsTruncated) {
    const int widths[kUiScaleStepCount] = {999,  1248, 1498, 1748, 1998, 2247, 2497, 2747, 2997,
                                           3246, 3496, 3746, 3996, 4245, 4495, 4745, 4995};
    for (int step = 0; step < kUiScaleStepCount; ++step)
        EXPECT_EQ(scaledLength(999, uiScaleFactorOfStep(step)), widths[step]) << step;
}

TEST(UiScale, ScaledGeometryTruncatesEachValueAloneAndSetsTheFactor) {
    QWidget parent;
    QWidget child(&parent);
    SetScaleFactor(1.0);
    SetScaledGeometry(&child, 1.25, 285, 342, 664, 199);
    EXPECT_EQ(child.geometry(), QRect(356, 427, 830, 248));
    EXPECT_EQ(ScaleFactor(), 1.25);

    // From the scaled right edge the width would be trunc(6 x 1.5) - 4 = 5.
    SetScaledGeometry(&child, 1.5, 3, 3, 3, 3);
    EXPECT_EQ(child.geometry(), QRect(4, 4, 4, 4));
}

TEST(UiScale, ScaleGeometryMultipliesTheCurrentGeometryAndLeavesTheFactor) {
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(100, 40, 27, 27);
    SetScaleFactor(1.0);
    ScaleGeometry(&child, 1.5);
    EXPECT_EQ(child.geometry(), QRect(150, 60, 40, 40));
    ScaleGeometry(&child, 1.5);
    EXPECT_EQ(child.geometry(), QRect(225, 90, 60, 60));
    EXPECT_EQ(ScaleFactor(), 1.0);
}

}  // namespace
