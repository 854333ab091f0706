#include "mouse/device/product_capabilities.h"

#include "mouse/device/config_ini.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ProductCapabilities, LooksUpSensorAndLightClassByExactName) {
    const struct {
        const char* name;
        int sensor, lightClass;
    } cases[] = {
        {"6390", 3104, 0},
        {"X427-RGB2", 3104, 3},
        {"HALDOR", 3212, 3},
        {"PRAXEN", 3325, 0},
        {"6247 3325", 3325, 2},
        {"TEST xx", 3325, 3},
        {"GORVANT", 3327, 0},
        {"6262 3327", 3327, 2},
        {"6452", 3327, 3},
        {"6470-A V1", 3327, 4},
        {"6466", 3327, 4},
        {"ZORLAK3", 3333, 3},
        {"6354-P3333", 3333, 3},
        {"6354", 3335, 3},
        {"VELMORA", 3360, 0},
        {"X404-FPS-1", 3360, 3},
        {"TEST", 3389, 0},
        {"6120_3389", 3389, 1},
        {"6442 3389", 3389, 3},
        {"6442 3395", 3395, 3},
        {"6431", 3399, 3},
        {"6442 3399", 3399, 3},
        // any other name: 3325 and class 0
        {"", 3325, 0},
        {"KADRIX ", 3325, 0},
        {"kadrix", 3325, 0},
        {"6470-A", 3325, 0},
        {"TEST x", 3325, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sensorOfProduct(QString::fromUtf8(c.name)), c.sensor);
        EXPECT_EQ(lightClassOfProduct(QString::fromUtf8(c.name)), c.lightClass);
    }
}

// The whole product table, one row per sensor and light class.
TEST(ProductCapabilities, EveryListedProductHasItsSensorAndLightClass) {
    const struct {
        int sensor, lightClass;
        std::vector<const char*> products;
    } rows[] = {
        {3104, 0, {"6390", "6373-A"}},
        {3104, 3, {"X427-RGB2"}},
        {3212, 3, {"HALDOR"}},
        {3325, 0, {"PRAXEN"}},
        {3325, 2, {"STRELOK", "6247 3325"}},
        {3325, 3, {"X404", "EMBRAX", "X418", "X419", "X426-RGB", "QUILLON", "X427-RGB", "TEST xx"}},
        {3327, 0, {"GORVANT", "VELMORA3"}},
        {3327, 2, {"RAVOSK", "6318 3327", "6405 3327", "6442-1", "6262 3327"}},
        {3327,
         3,
         {"TOLVEX", "6396", "DUSKAR", "X535-RGB", "X640-RGB", "NORVAK2", "LUMETH2", "6241-H",
          "6253 3327", "6367", "6450-A", "6452"}},
        {3327, 4, {"6470-A V1", "6466"}},
        {3333, 3, {"ZORLAK3", "6354-P3333"}},
        {3335, 3, {"6354", "X427-PRO"}},
        {3360, 0, {"VELMORA"}},
        {3360, 3, {"KADRIX", "ZORLAK2", "X404-FPS-1"}},
        {3389, 0, {"TEST"}},
        {3389, 1, {"6120_3389"}},
        {3389, 3, {"X771-RGB", "X404-FPS-2", "6241-G", "KADRIX2", "ZORLAK4", "6442 3389"}},
        {3395, 3, {"6442 3395"}},
        {3399, 3, {"6431", "6442 3399"}},
    };
    size_t listed = 0;
    for (const auto& row : rows) {
        for (const char* name : row.products) {
            SCOPED_TRACE(name);
            EXPECT_EQ(sensorOfProduct(QString::fromUtf8(name)), row.sensor);
            EXPECT_EQ(lightClassOfProduct(QString::fromUtf8(name)), row.lightClass);
            ++listed;
        }
    }
    EXPECT_EQ(listed, 55u);
}

TEST(ProductCapabilities, ModelLookupsFollowTheCurrentProductOfTheRootConfig) {
    EXPECT_EQ(sensorOfModel(), 3325);  // no Config.ini at all
    EXPECT_EQ(lightClassOfModel(), 0);
    saveCurrentProductName(QStringLiteral("6466"));
    EXPECT_EQ(sensorOfModel(), 3327);
    EXPECT_EQ(lightClassOfModel(), 4);
    saveCurrentProductName(QStringLiteral("KADRIX"));
    EXPECT_EQ(sensorOfModel(), 3360);
    EXPECT_EQ(lightClassOfModel(), 3);
}

TEST(IsNearlyEqual, AllowsADifferenceOfNine) {
    EXPECT_TRUE(isNearlyEqual(100, 109));
    EXPECT_TRUE(isNearlyEqual(109, 100));
    EXPECT_FALSE(isNearlyEqual(100, 110));
    EXPECT_FALSE(isNearlyEqual(-5, 5));
    EXPECT_TRUE(isNearlyEqual(-5, 4));
    EXPECT_FALSE(isNearlyEqual(INT_MIN, INT_MAX));
}

}  // namespace
