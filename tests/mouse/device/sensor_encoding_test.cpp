#include "mouse/device/sensor_encoding.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct StageCase {
    int value;
    int sensor;
    int reg;
    int mode;
};

// The examples of the encoding and the first and last step of every sensor's slider range.
const StageCase kStageCases[] = {
    {50, 3325, 115, 0},      {51, 3325, 59, 1},       {75, 3325, 115, 1},
    {1, 3325, 2, 0},         {61, 3327, 140, 0},      {62, 3327, 72, 1},
    {93, 3327, 95, 4},       {106, 3327, 124, 4},     {1, 3327, 4, 0},
    {92, 3327, 140, 1},      {160, 3335, 188, 0},     {161, 3335, 96, 1},
    {240, 3335, 188, 1},     {1, 3335, 0, 0},         {400, 3399, 200, 0x80},
    {399, 3399, 0x8F, 0x01}, {0, 3399, 0, 0},         {599, 3399, 0x8F, 0x81},
    {520, 3395, 4, 0x81},    {0, 3395, 0, 0},         {779, 3395, 0x07, 0x82},
    {519, 3395, 0x07, 0x02}, {321, 3389, 161, 0x80},  {320, 3389, 0x40, 0x01},
    {2, 3389, 2, 0},         {480, 3389, 0x40, 0x81}, {2, 3333, 4, 0},
    {79, 3333, 185, 0},      {80, 3333, 93, 1},       {120, 3333, 187, 1},
    {1, 3360, 0, 0},         {120, 3360, 119, 0},     {121, 3360, 60, 1},
    {180, 3360, 119, 1},     {16, 3212, 16, 0},       {63, 3212, 63, 0},
    {64, 3212, 32, 1},       {94, 3212, 62, 1},       {95, 3212, 32, 2},
    {111, 3212, 48, 2},      {14, 3104, 14, 0},       {106, 3104, 106, 0},
    {107, 3104, 54, 1},      {159, 3104, 106, 1},
};

TEST(EncodeStage, GivesTheRegisterAndModeBytesOfEverySensor) {
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(testing::Message() << "step " << c.value << " sensor " << c.sensor);
        const StageRegisters x = encodeStage(c.value, c.sensor, StageAxis::X);
        EXPECT_EQ(x.reg, c.reg);
        EXPECT_EQ(x.mode, c.mode);
        EXPECT_EQ(encodeStage(c.value, c.sensor, StageAxis::Y), x);
    }
}

// Steps outside a sensor's range must not read outside its register table: they take the
// nearest entry of the table.
TEST(EncodeStage, ClampsTableIndicesOutsideTheTable) {
    const StageCase cases[] = {
        {76, 3325, 115, 1},  {500, 3325, 115, 1},     {-1, 3325, 0, 0},    {INT_MIN, 3325, 0, 0},
        {114, 3327, 140, 4}, {INT_MAX, 3327, 140, 4}, {-5, 3327, 0, 0},    {0, 3333, 4, 0},
        {1, 3333, 4, 0},     {-100, 3333, 4, 0},      {121, 3333, 187, 1}, {241, 3335, 188, 1},
        {-1, 3335, 0, 0},    {1000, 3335, 188, 1},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.value << " sensor " << c.sensor);
        const StageRegisters r = encodeStage(c.value, c.sensor);
        EXPECT_EQ(r.reg, c.reg);
        EXPECT_EQ(r.mode, c.mode);
    }
}

TEST(EncodeStage, UnknownSensorGivesZeros) {
    EXPECT_EQ(encodeStage(10, 1234), (StageRegisters{0, 0}));
    EXPECT_EQ(encodeStage(10, 0), (StageRegisters{0, 0}));
}

TEST(SniperRegister, IsTheFineScaleRegisterOfTheStep) {
    const struct {
        int value, sensor, reg;
    } cases[] = {
        {3, 3360, 2},   {3, 3325, 6},    {5, 3327, 13},  {2, 3333, 4},   {10, 3333, 23},
        {0, 3333, 4},   {1, 3333, 4},    {32, 3335, 38}, {32, 3325, 73}, {20, 3212, 20},
        {20, 3104, 20}, {300, 3389, 44}, {258, 3395, 2}, {32, 3399, 32}, {7, 9999, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " sensor " << c.sensor);
        EXPECT_EQ(sniperRegister(c.value, c.sensor), c.reg);
    }
}

TEST(DpiFromSensorValue, FollowsTheRulesOfEverySensor) {
    const struct {
        int value, sensor, dpi;
    } cases[] = {
        // examples
        {14, 3104, 500},
        {159, 3104, 8000},
        {16, 3212, 600},
        {111, 3212, 7200},
        {21, 3212, 800},
        {106, 3327, 16400},
        {92, 3327, 12400},
        {0, 3399, 50},
        {779, 3395, 52000},
        // range ends of the other sensors
        {1, 3325, 100},
        {50, 3325, 5000},
        {51, 3325, 5200},
        {75, 3325, 10000},
        {1, 3327, 200},
        {61, 3327, 6200},
        {62, 3327, 6400},
        {93, 3327, 12600},
        {105, 3327, 16200},
        {2, 3333, 200},
        {80, 3333, 8000},
        {81, 3333, 8200},
        {120, 3333, 16000},
        {1, 3335, 100},
        {160, 3335, 16000},
        {161, 3335, 16200},
        {240, 3335, 32000},
        {1, 3360, 100},
        {120, 3360, 12000},
        {121, 3360, 12200},
        {180, 3360, 24000},
        {2, 3389, 100},
        {320, 3389, 16000},
        {321, 3389, 16100},
        {480, 3389, 32000},
        {519, 3395, 26000},
        {520, 3395, 26100},
        {399, 3399, 20000},
        {400, 3399, 20100},
        {599, 3399, 40000},
        // 3212: cut to tens and the fixed corrections
        {32, 3212, 1200},
        {43, 3212, 1600},
        {63, 3212, 2400},
        {64, 3212, 2430},
        {94, 3212, 4710},
        {95, 3212, 4860},
        // 3104: rounding of the tens
        {24, 3104, 900},
        {27, 3104, 1000},
        {23, 3104, 870},
        {26, 3104, 980},
        {34, 3104, 1300},
        {55, 3104, 2090},
        {105, 3104, 3990},
        {106, 3104, 4000},
        {107, 3104, 4100},
        // unknown sensor
        {50, 3000, 0},
        {50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.value << " sensor " << c.sensor);
        EXPECT_EQ(dpiFromSensorValue(c.value, c.sensor), c.dpi);
    }
}

}  // namespace
