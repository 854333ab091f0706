// The lighting editor's tables: the effect combo's lines, which controls each effect shows,
// the direction groups, the slider faces and the record decode.
#include "keyboard/app/lighting_tables.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(EffectComboTable, LinesMapToCodesAndLookupsMissCleanly) {
    EffectComboTable table;
    for (int code : {1, 2, 0, 20})
        if (code != 0)
            table.Add(code);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.GetEffectCodeAt(0), 1);
    EXPECT_EQ(table.GetEffectCodeAt(1), 2);
    EXPECT_EQ(table.GetEffectCodeAt(2), 20);
    EXPECT_EQ(table.FindEffectComboIndex(20), 2);
    EXPECT_EQ(table.FindEffectComboIndex(3), -1);
    EXPECT_EQ(table.GetEffectCodeAt(-1), 0) << "no selection";
    EXPECT_EQ(table.GetEffectCodeAt(3), 0) << "beyond the lines";
    table.Clear();
    EXPECT_EQ(table.FindEffectComboIndex(1), -1);
    for (int n = 0; n < 32; ++n)
        ASSERT_TRUE(table.Add(n + 1));
    EXPECT_FALSE(table.Add(99)) << "32 lines at most";
    EXPECT_EQ(table.FindEffectComboIndex(99), -1);
}

// Every effect code 0 to 21 and the controls it shows.
TEST(LightingVisibility, EachEffectShowsExactlyItsControls) {
    const std::set<UINT> common = {1146, 1172, 1178};
    const std::set<UINT> speed = {1166, 1179};
    const std::set<UINT> direction = {1148, 1149, 1150};
    const std::set<UINT> choice = {1194, 1195, 1196, 1197};
    const std::set<UINT> colourA = {1151, 1152, 1175, 1176};
    const std::set<UINT> colourB = {1154, 1155, 1173, 1156};
    const std::set<UINT> user = {1159, 1160, 1161, 1162, 1163, 1164, 1165, 1198};
    auto join = [](std::initializer_list<std::set<UINT>> parts) {
        std::set<UINT> all;
        for (const auto& p : parts)
            all.insert(p.begin(), p.end());
        return all;
    };
    const std::set<UINT> expected[22] = {
        {},
        join({common, speed, direction, colourB}),
        join({common, speed, direction, colourB}),
        join({common, speed, direction, colourB}),
        join({common, speed}),
        join({common, speed, colourB}),
        join({common, colourA}),
        join({common, speed, colourB}),
        join({common, speed, colourB}),
        join({common, speed, colourB}),
        join({common, speed, colourB}),
        join({common, speed}),
        join({common, speed, direction}),
        join({common, speed, colourB}),
        join({common, speed, colourB}),
        join({common, speed, colourB}),
        join({common, colourA}),
        join({common, choice}),
        join({common, direction}),
        {},
        join({common, user}),
        {},
    };
    for (int effect = 0; effect < 22; ++effect) {
        std::set<UINT> shown;
        for (size_t r = 0; r < kLightingVisibilityRowCount; ++r)
            if (InEffectSet(kLightingVisibility[r].effects, effect))
                for (size_t i = 0; i < kLightingVisibility[r].idCount; ++i)
                    shown.insert(kLightingVisibility[r].ids[i]);
        EXPECT_EQ(shown, expected[effect]) << "effect " << effect;
    }
    EXPECT_FALSE(InEffectSet(kKnownEffects, -1));
    EXPECT_FALSE(InEffectSet(kKnownEffects, 40));
}

TEST(LightingTables, DirectionGroupsPicturesAndPlaces) {
    const DirectionGroup& up = DirectionPicturesOf(12);
    EXPECT_EQ(std::u16string(up.first255), u"updown.bmp");
    EXPECT_EQ(std::u16string(up.second255), u"downdown.bmp");
    EXPECT_EQ(std::u16string(DirectionPicturesOf(18).first0), u"kuosan.bmp");
    EXPECT_EQ(std::u16string(DirectionPicturesOf(2).second0), u"rightdown.bmp");
    // Any other effect: the left/right pictures at the spread/gather places.
    EXPECT_EQ(&DirectionPicturesOf(7), &kDirectionGroups[kLeftRightGroup]);
    EXPECT_EQ(&DirectionPlacesOf(7), &kDirectionGroups[kSpreadGatherGroup]);
    EXPECT_EQ(std::u16string(DirectionPlacesOf(1).labelKey), u"CONTROL_BLFXStatic2");
    EXPECT_EQ(std::u16string(DirectionPlacesOf(12).secondKey), u"CONTROL_BLFXRStaPic3");
    EXPECT_EQ(std::u16string(DirectionPlacesOf(18).firstKey), u"CONTROL_BLFXLStaPic");
}

TEST(LightingTables, SliderFacesAreClampedToTheirSixPictures) {
    struct Case {
        int value, brightnessFace, speedFace, speedPos;
    } cases[] = {{0, 0, 11, 5}, {3, 3, 8, 2},   {5, 5, 6, 0},
                 {6, 5, 6, 0},  {255, 5, 6, 0}, {-4, 0, 11, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(BrightnessFace(c.value), c.brightnessFace) << c.value;
        EXPECT_EQ(SpeedFace(c.value), c.speedFace) << c.value;
        EXPECT_EQ(SpeedSliderPos(c.value), c.speedPos) << c.value;
    }
    std::set<std::u16string> names;
    for (size_t i = 0; i < LightingPictureCount(); ++i)
        names.insert(LightingPictureName(i));
    EXPECT_EQ(names.size(), LightingPictureCount()) << "each picture once";
    for (const char16_t* name :
         {u"0.bmp", u"25.bmp", u"jdt10.bmp", u"Color8.bmp", u"julongdown.bmp"})
        EXPECT_TRUE(names.count(name))
            << std::string(name, name + std::char_traits<char16_t>::length(name));
    EXPECT_EQ(LightingPictureName(LightingPictureCount()), nullptr);
}

TEST(LightingTables, RecordDecodeTakesTheFieldsAndCapsTheReportRate) {
    uint8_t record[kLightingRecordBytes] = {12, 4, 2, 255, 1, 10, 20, 30};
    record[15] = 7;
    record[17] = 2;
    LightingUiState state;
    state.profile = 2;
    DecodeLightingRecord(record, state);
    EXPECT_EQ(state.effect, 12);
    EXPECT_EQ(state.brightness, 4);
    EXPECT_EQ(state.speed, 2);
    EXPECT_EQ(state.direction, 255);
    EXPECT_TRUE(state.multicolor);
    EXPECT_EQ(state.effectColor, RGB(10, 20, 30));
    EXPECT_EQ(state.reportRate, 3);
    EXPECT_EQ(state.colorChoice, 2);
    EXPECT_EQ(state.profile, 2) << "the profile is not in the record";
}

}  // namespace
