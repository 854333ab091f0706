// The pointer speed of the current on-board profile, set on the desktop double.
#include "mouse/device/pointer_speed.h"

#include "mouse/device/mouse_settings.h"
#include "tests/mouse/device/debug_lines.h"
#include "tests/support/mouse/desktop_doubles.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class PointerSpeedTest : public ::testing::Test {
protected:
    void TearDown() override {
        DeviceSettings = MouseSettings{};
        LiveSettings = MouseSettings{};
    }
    static void giveSpeeds(MouseSettings& s) {
        for (int p = 0; p < kProfileCount; ++p)
            s.profiles[p].mousespeed = static_cast<std::uint8_t>(4 + 3 * p);  // 4 7 10 13 16
    }

    DebugLines debug;
    testdesktop::Installed desktop;
};

TEST_F(PointerSpeedTest, TheSpeedIsTheSentProfileOfTheCurrentIndex) {
    giveSpeeds(DeviceSettings);
    LiveSettings.profiles[2].mousespeed = 19;  // what the pages hold does not count
    for (int id : {0, 2, 4}) {
        LiveSettings.ProfileID = static_cast<std::uint8_t>(id);
        ApplyPointerSpeed();
    }
    EXPECT_EQ(desktop.pointer.speeds(), (std::vector<int>{4, 10, 16}));
    EXPECT_EQ(debug.lines(), std::vector<std::string>{});
}

TEST_F(PointerSpeedTest, AProfileIdOutsideTheProfilesTakesTheFirst) {
    giveSpeeds(DeviceSettings);
    for (int id : {5, 200, 255}) {
        LiveSettings.ProfileID = static_cast<std::uint8_t>(id);
        ApplyPointerSpeed();
    }
    EXPECT_EQ(desktop.pointer.speeds(), (std::vector<int>{4, 4, 4}));
}

TEST_F(PointerSpeedTest, RefusedSpeedsWriteTheLineAndChangeNothing) {
    ApplyPointerSpeed();  // before any batch: speed 0
    EXPECT_EQ(desktop.pointer.speeds(), std::vector<int>{0});
    EXPECT_EQ(debug.lines(), std::vector<std::string>{"Error in SystemParametersInfo :22"});
    EXPECT_EQ(GetPointerSpeed(), 10) << "the speed in effect stays";

    debug.clear();
    DeviceSettings.profiles[0].mousespeed = 21;
    ApplyPointerSpeed();
    DeviceSettings.profiles[0].mousespeed = 12;
    desktop.pointer.setResult(ENODEV);
    ApplyPointerSpeed();
    EXPECT_EQ(debug.lines(), (std::vector<std::string>{"Error in SystemParametersInfo :22",
                                                       "Error in SystemParametersInfo :19"}));
    EXPECT_EQ(GetPointerSpeed(), 10);

    desktop.pointer.setResult(0);
    ApplyPointerSpeed();
    EXPECT_EQ(GetPointerSpeed(), 12);
}

}  // namespace
