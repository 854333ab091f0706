// The mouse's lighting report read as an effect, per light class.
#include "mouse/device/lighting_reports.h"

#include <gtest/gtest.h>

namespace {

TEST(LightModeFromDeviceTest, EachClassReadsItsOwnRowsAndNoMatchIsBreathing) {
    struct Case {
        int lightClass;
        int effectByte;
        int subMode;
        int effect;
    };
    const Case cases[] = {
        // Classes 0, 1 and 2 share one table.
        {0, 2, 1, 0},
        {0, 3, 1, 1},
        {0, 1, 1, 2},
        {0, 5, 1, 3},
        {0, 4, 1, 6},
        {0, 0, 0, 7},
        {0, 0, 9, 7},
        {0, 2, 3, 8},
        {1, 2, 3, 8},
        {2, 4, 1, 6},
        {2, 0, 255, 7},
        {0, 1, 4, 0},  // a class-3 pair: no row
        {0, 2, 2, 0},
        {0, 6, 1, 0},
        {0, 255, 255, 0},
        // Class 3.
        {3, 1, 4, 0},
        {3, 1, 8, 1},
        {3, 1, 2, 2},
        {3, 2, 0, 3},
        {3, 6, 0, 4},
        {3, 6, 200, 4},
        {3, 7, 1, 5},
        {3, 1, 16, 6},
        {3, 0, 3, 7},
        {3, 1, 1, 0},
        {3, 2, 1, 0},
        {3, 5, 1, 0},
        // Class 4.
        {4, 1, 1, 2},
        {4, 3, 0, 1},
        {4, 3, 1, 1},
        {4, 3, 255, 1},
        {4, 4, 1, 6},
        {4, 0, 1, 7},
        {4, 2, 1, 0},
        {4, 1, 2, 0},
        {4, 4, 0, 0},
        // Classes without a table.
        {5, 1, 1, 0},
        {5, 0, 0, 0},
        {-1, 0, 0, 0},
        {100, 3, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            LightModeFromDevice(c.lightClass, std::uint8_t(c.effectByte), std::uint8_t(c.subMode)),
            c.effect)
            << "class " << c.lightClass << " (" << c.effectByte << ", " << c.subMode << ")";
    }
}

}  // namespace
