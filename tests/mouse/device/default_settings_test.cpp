#include "mouse/device/default_settings.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/products.h"
#include "tests/mouse/device/default_tables.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

MouseProfile defaultsOf(const char* product, int number) {
    saveCurrentProductName(QString::fromUtf8(product));
    MouseProfile profile;
    profile.ProfileName = QStringLiteral("left over");
    profile.BUTTON_INFO[39].Fun = 99;
    setModelDefaultProfile(&profile, number);
    return profile;
}

TEST(ModelDefaults, CommonValuesAndTheStageOfTheProfileNumber) {
    for (const char* product : {"TOLVEX", "6390", "unlisted", ""}) {
        for (int n = 0; n < kProfileCount; ++n) {
            const MouseProfile p = defaultsOf(product, n);
            SCOPED_TRACE(std::string(product) + " profile " + std::to_string(n));
            EXPECT_EQ(p.pollrate, 2);
            EXPECT_EQ(p.dpi, n);
            EXPECT_EQ(p.mousespeed, 10);
            EXPECT_EQ(p.dbclickspeed, 5);
            EXPECT_EQ(p.scrollispage, 0);
            EXPECT_EQ(p.scrollspeed, 1);
            EXPECT_EQ(p.accelenable, 1);
            EXPECT_EQ(p.acee, 1);
            EXPECT_EQ(p.spare, 0);
            EXPECT_TRUE(p.ProfileName.isEmpty());
            EXPECT_TRUE(p.ProfilePath.isEmpty());
            EXPECT_EQ(p.BUTTON_INFO[39].Fun, 0) << "the record is cleared first";
        }
    }
}

TEST(ModelDefaults, DpiStagesOfEveryProduct) {
    for (const StageRow& row : kStageRows) {
        for (const char* product : row.products) {
            const MouseProfile p = defaultsOf(product, 4);
            for (int s = 0; s < kStageCount; ++s) {
                SCOPED_TRACE(std::string(product) + " stage " + std::to_string(s));
                const DpiInfo& stage = p.DPI_INFO[s];
                EXPECT_EQ(stage.used, 1);
                EXPECT_EQ(stage.link, 1);
                EXPECT_EQ(stage.x, row.stages[s]);
                EXPECT_EQ(stage.y, row.stages[s]);
                EXPECT_EQ(stage.xy, row.stages[s]);
            }
        }
    }
}

TEST(ModelDefaults, ButtonFunctionsOfEveryProduct) {
    for (const ButtonRow& row : kButtonRows) {
        for (const char* product : row.products) {
            ButtonEntry expected[kButtonCount] = {};
            for (std::size_t i = 0; i < row.front.size(); ++i)
                expected[i] = row.front[i];
            for (std::size_t i = 0; i < row.side.size(); ++i)
                expected[20 + i] = row.side[i];
            expected[40] = {52, 0};
            expected[41] = {53, 0};
            const MouseProfile p = defaultsOf(product, 0);
            for (int b = 0; b < kButtonCount; ++b) {
                SCOPED_TRACE(std::string(product) + " record " + std::to_string(b));
                const ButtonInfo& info = p.BUTTON_INFO[b];
                EXPECT_EQ(info.Fun, expected[b].fun);
                EXPECT_EQ(info.Res1, expected[b].key);
                EXPECT_EQ(info.ID, 0);
                EXPECT_EQ(info.LoopNumber, 0);
                EXPECT_EQ(info.KeyNumber, 0);
                EXPECT_EQ(info.Res2 | info.Res3 | info.Res4, 0);
                EXPECT_TRUE(info.macroname.isEmpty());
                EXPECT_EQ(info.KeyInfo, ButtonInfo{}.KeyInfo);
            }
        }
    }
}

TEST(ModelDefaults, EveryProductOfOneTableIsInTheOther) {
    std::set<std::string> staged, buttoned, known;
    for (const StageRow& row : kStageRows)
        staged.insert(row.products.begin(), row.products.end());
    for (const ButtonRow& row : kButtonRows)
        buttoned.insert(row.products.begin(), row.products.end());
    for (const ProductInfo& product : kProducts)
        known.insert(std::string(product.name));
    EXPECT_EQ(staged, buttoned);
    EXPECT_EQ(known, staged);
    EXPECT_EQ(known.size(), std::size(kProducts)) << "a product is listed twice";
}

TEST(ModelDefaults, LightingEffectOfTheProducts) {
    const std::pair<const char*, int> cases[] = {
        {"VELMORA", 0}, {"VELMORA3", 0}, {"6470-A V1", 0}, {"6466", 0}, {"PRAXEN", 0},
        {"GORVANT", 1}, {"TOLVEX", 3},   {"6390", 3},      {"", 3},     {"velmora", 3},
    };
    for (const auto& [product, ledMode] : cases)
        EXPECT_EQ(defaultsOf(product, 0).LedMode, ledMode) << product;
}

TEST(ModelDefaults, LightingRecordsByProductGroup) {
    struct Case {
        const char* product;
        int number;
        QColor colour;
        int bright;
        int breath;         // effects 0 and 3..8
        int breathOf1And2;  // effects 1 and 2
    };
    const QColor red(255, 0, 0);
    const Case cases[] = {
        {"VELMORA", 0, QColor(255, 0, 0), 2, 5, 5},
        {"VELMORA", 1, QColor(0, 0, 255), 2, 5, 5},
        {"VELMORA", 2, QColor(0, 255, 0), 2, 5, 5},
        {"VELMORA3", 3, QColor(255, 0, 255), 2, 5, 5},
        {"VELMORA3", 4, QColor(255, 255, 0), 2, 5, 5},
        {"6390", 2, red, 3, 1, 4},
        {"6470-A V1", 0, red, 3, 1, 4},
        {"6466", 4, red, 3, 1, 4},
        {"KADRIX", 2, red, 2, 5, 5},
        {"GORVANT", 1, red, 2, 5, 5},
        {"unlisted", 3, red, 2, 5, 5},
        {"VELMORA ", 2, red, 2, 5, 5},
    };
    for (const Case& c : cases) {
        const MouseProfile p = defaultsOf(c.product, c.number);
        for (int m = 0; m < kLedModeCount; ++m) {
            SCOPED_TRACE(std::string(c.product) + " profile " + std::to_string(c.number) +
                         " effect " + std::to_string(m));
            const LedModeInfo& led = p.LED_MODE[m];
            EXPECT_EQ(led.RGB, c.colour);
            EXPECT_EQ(led.RGB.alpha(), 255);
            EXPECT_EQ(led.h, 360);
            EXPECT_EQ(led.s, 0);
            EXPECT_EQ(led.v, 0);
            EXPECT_EQ(led.bright, c.bright);
            EXPECT_EQ(led.breath, (m == 1 || m == 2) ? c.breathOf1And2 : c.breath);
        }
    }
}

TEST(ModelDefaults, UnlistedAndCaseChangedNamesGetNoStagesAndNoButtons) {
    for (const char* product : {"", "velmora", "Tolvex", "TOLVEX ", " TOLVEX", "6442  3399", "X"}) {
        const MouseProfile p = defaultsOf(product, 1);
        SCOPED_TRACE(product);
        for (const DpiInfo& stage : p.DPI_INFO)
            EXPECT_EQ(stage, DpiInfo{});
        for (const ButtonInfo& button : p.BUTTON_INFO)
            EXPECT_EQ(button, ButtonInfo{});
        EXPECT_EQ(p.LedMode, 3);
        EXPECT_EQ(p.dpi, 1);
        EXPECT_EQ(p.LED_MODE[0].RGB, QColor(255, 0, 0));
    }
}

TEST(ModelDefaults, FourStageProductEnablesItsFifthStageWithZero) {
    const MouseProfile p = defaultsOf("6247 3325", 4);
    EXPECT_EQ(p.dpi, 4);
    EXPECT_EQ(p.DPI_INFO[4].used, 1);
    EXPECT_EQ(p.DPI_INFO[4].x, 0u);
}

TEST(ModelDefaults, NumberOutsideTheProfilesKeepsTheStageAndTakesTheFirstColour) {
    const MouseProfile p = defaultsOf("VELMORA", 7);
    EXPECT_EQ(p.dpi, 7);
    EXPECT_EQ(p.LED_MODE[0].RGB, DefaultProfileColors[0]);
    setModelDefaultProfile(nullptr, 0);  // harmless
}

TEST(DefaultSettings, FillsEveryProfileAndKeepsCount) {
    struct Case {
        const char* product;
        int profileId;
    };
    for (const Case& c : {Case{"6396", 1}, Case{"TOLVEX", 0}, Case{"6396 ", 0}, Case{"", 0}}) {
        saveCurrentProductName(QString::fromUtf8(c.product));
        MouseSettings s;
        s.ProfileID = 4;
        s.AngleValue = 9;
        s.LiftHigh = 0;
        s.Count = 77;
        setDefaultSettings(&s);
        SCOPED_TRACE(c.product);
        EXPECT_EQ(s.ProfileID, c.profileId);
        EXPECT_EQ(s.AngleValue, 0);
        EXPECT_EQ(s.LiftHigh, 2);
        EXPECT_EQ(s.Count, 77);
        for (int n = 0; n < kProfileCount; ++n) {
            EXPECT_EQ(s.profileNames[n], QStringLiteral("Profile %1").arg(n + 1));
            MouseProfile expected;
            setModelDefaultProfile(&expected, n);
            EXPECT_EQ(s.profiles[n], expected);
        }
    }
    setDefaultSettings(nullptr);  // harmless
}

TEST(ColourTables, HoldTheFixedColours) {
    const QColor profiles[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0),
                               QColor(255, 0, 255), QColor(255, 255, 0)};
    const QColor swatches[] = {QColor(255, 0, 0),    QColor(0, 255, 0),   QColor(0, 0, 255),
                               QColor(0, 255, 255),  QColor(255, 255, 0), QColor(255, 0, 255),
                               QColor(255, 255, 255)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DefaultProfileColors[i], profiles[i]) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DefaultSwatchColors[i], swatches[i]) << i;
}

TEST(SettingsRecords, StartEmptyAndCheckTheirIndices) {
    EXPECT_EQ(LiveSettings, MouseSettings{});
    EXPECT_EQ(DeviceSettings, MouseSettings{});
    EXPECT_FALSE(MouseSettings{}.profiles[0].LED_MODE[0].RGB.isValid());

    MouseSettings s;
    s.profiles[3].pollrate = 4;
    for (const auto& [stored, used] : {std::pair{3, 3}, {4, 4}, {5, 0}, {255, 0}}) {
        s.ProfileID = static_cast<std::uint8_t>(stored);
        EXPECT_EQ(currentProfileIndex(s), used);
        s.profiles[0].dpi = static_cast<std::uint8_t>(stored);
        EXPECT_EQ(activeStageIndex(s.profiles[0]), used);
    }
    s.ProfileID = 3;
    EXPECT_EQ(currentProfile(s).pollrate, 4);
    s.profiles[0].LedMode = 9;
    EXPECT_EQ(ledModeIndex(s.profiles[0]), 0);
    s.profiles[0].LedMode = 8;
    EXPECT_EQ(ledModeIndex(s.profiles[0]), 8);
}

}  // namespace
