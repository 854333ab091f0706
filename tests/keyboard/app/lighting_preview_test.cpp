// The lighting preview's model without a window: its tables, the colours its steps give the
// keys, the reactive effects' fronts, the restart after an effect change and its busy flags.
#include "keyboard/app/lighting_preview.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

// Records what a step hands out: the last colour per key, every key painted, the clears.
struct RecordingSink : PreviewKeySink {
    void PaintKey(UINT id, COLORREF colour) override {
        colours[id] = colour;
        ++paints;
        if (onPaint)
            onPaint();
    }
    void ClearKeys() override { ++clears; }
    std::map<UINT, COLORREF> colours;
    int paints = 0;
    int clears = 0;
    std::function<void()> onPaint;
};

PreviewSettings Settings(int effect, bool multicolor, int direction, COLORREF colour = 0) {
    PreviewSettings s;
    s.effect = effect;
    s.multicolor = multicolor;
    s.direction = direction;
    s.colour = colour;
    return s;
}

TEST(LightingPreviewTables, TheColourWheelsAndTheKeyListsAreAsGiven) {
    EXPECT_EQ(RainbowTable[0], RGB(255, 1, 0));
    EXPECT_EQ(RainbowTable[9], RGB(255, 32, 0));
    EXPECT_EQ(RainbowTable[18], RGB(255, 99, 0));
    EXPECT_EQ(RainbowTable[32], RGB(248, 255, 0)) << "the falling ramp starts at 248";
    EXPECT_EQ(RainbowTable[63], RGB(0, 255, 0));
    EXPECT_EQ(RainbowTable[191], RGB(255, 0, 0));
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(HueTable[192 + i], RainbowTable[i]) << i;
    EXPECT_EQ(WaveLevels[47], 255);
    EXPECT_EQ(WaveLevels[48], 255);
    EXPECT_EQ(WaveLevels[95], 22);
    EXPECT_EQ(CometLevels[16], 255);
    EXPECT_EQ(CometLevels[79], 1);
    EXPECT_EQ(CometLevels[80], 0);
    EXPECT_EQ(BreathLevels[2], 4);
    EXPECT_EQ(BreathLevels[127], 3);

    // Every path key once; the right Windows key has no slot.
    EXPECT_EQ(std::set<UINT>(PreviewKeyPath.begin(), PreviewKeyPath.end()).size(),
              kPreviewSlotCount);
    EXPECT_EQ(PreviewKeySlot(1093), 0u);
    EXPECT_EQ(PreviewKeySlot(1113), 105u);
    EXPECT_FALSE(PreviewKeySlot(1087));
    EXPECT_EQ(PreviewRings[kPreviewRingCount - 1].count, 0u) << "the empty twelfth ring";
    // The shuffle as given: slot 0 three times, 104 and 105 never.
    const std::multiset<int> order(PreviewTwinkleOrder.begin(), PreviewTwinkleOrder.end());
    EXPECT_EQ(order.count(0), 3u);
    EXPECT_EQ(order.count(104) + order.count(105), 0u);
    EXPECT_EQ(PreviewScript1[13].count, 0u);
    EXPECT_EQ(PreviewScript2[13][0], 0u);
}

TEST(LightingPreviewTables, PreviewAdvanceWrapsOnceEachWay) {
    EXPECT_EQ(PreviewAdvance(true, 190, 9, 192), 7);
    EXPECT_EQ(PreviewAdvance(true, 10, 9, 192), 19);
    EXPECT_EQ(PreviewAdvance(false, 0, 9, 192), 183);
    EXPECT_EQ(PreviewAdvance(false, 20, 9, 192), 11);
    EXPECT_EQ(ScaleColour(RGB(200, 100, 50), 4), RGB(3, 1, 0));
    EXPECT_EQ(ScaleColour(RGB(255, 255, 255), 255), RGB(255, 255, 255));
    EXPECT_EQ(FadeLevel(255, false), 235);
    EXPECT_EQ(FadeLevel(255, true), 225);
    EXPECT_EQ(FadeLevel(64, true), 44);
    EXPECT_EQ(FadeLevel(20, false), 15);
    EXPECT_EQ(FadeLevel(1, false), 0);
    EXPECT_EQ(FadeLevel(0, true), 0);
}

// One tick from a given state, and what the keys show.
struct NumberCase {
    const char* what;
    PreviewSettings settings;
    int phaseBefore;
    int phaseAfter;
    std::vector<std::pair<UINT, COLORREF>> keys;
};

TEST(LightingPreview, OneTickGivesTheKeysTheirColours) {
    const COLORREF white = RGB(255, 255, 255);
    const NumberCase cases[] = {
        {"row wave, multicolour, first direction",
         Settings(1, true, 255),
         0,
         9,
         {{1082, RGB(255, 32, 0)}, {1083, RGB(255, 32, 0)}, {1029, RGB(255, 99, 0)}}},
        {"row wave, multicolour, second direction",
         Settings(1, true, 0),
         0,
         183,
         {{1082, RainbowTable[183]}, {1029, RainbowTable[0]}}},
        {"row wave in one colour",
         Settings(1, false, 255, white),
         0,
         7,
         {{1082, ScaleColour(white, WaveLevels[7])}, {1029, ScaleColour(white, WaveLevels[14])}}},
        {"breathing in one colour",
         Settings(5, false, 255, RGB(200, 100, 50)),
         0,
         2,
         {{1082, RGB(3, 1, 0)}, {1051, RGB(3, 1, 0)}, {1118, RGB(3, 1, 0)}}},
        {"comet, second direction",
         Settings(2, false, 0, white),
         0,
         4,
         {{1082, 0}, {1029, 0}, {1025, ScaleColour(white, CometLevels[67])}}},
        {"comet, first direction",
         Settings(2, false, 255, white),
         0,
         4,
         {{1082, ScaleColour(white, CometLevels[9])}, {1029, ScaleColour(white, CometLevels[14])}}},
        {"a phase beyond the one-colour table",
         Settings(1, false, 0, white),
         150,
         143,
         {{1082, ScaleColour(white, WaveLevels[143 % 96])}}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        LightingPreview preview;
        preview.State().phase[static_cast<size_t>(c.settings.effect)] = c.phaseBefore;
        RecordingSink sink;
        preview.Step(c.settings, sink);
        EXPECT_EQ(preview.State().phase[static_cast<size_t>(c.settings.effect)], c.phaseAfter);
        for (const auto& [id, colour] : c.keys)
            EXPECT_EQ(sink.colours.at(id), colour) << id;
    }
}

TEST(LightingPreview, ThePerKeyCycleStartsEachSlotAtItsOwnOffset) {
    LightingPreview preview;
    RecordingSink sink;
    preview.Step(Settings(11, false, 255), sink);
    // 33 and 198 - 192 = 6 at the start, each moved on by 3 in the first tick.
    EXPECT_EQ(preview.State().offsets[0], 33 + 3);
    EXPECT_EQ(preview.State().offsets[5], 6 + 3);
    EXPECT_EQ(sink.colours.at(PreviewKeyPath[0]), RainbowTable[36]);
    EXPECT_EQ(sink.colours.at(PreviewKeyPath[5]), RainbowTable[9]);
    // An offset is 0 again once it reaches 192.
    preview.State().offsets[1] = 190;
    preview.Step(Settings(11, false, 255), sink);
    EXPECT_EQ(preview.State().offsets[1], 0);
}

TEST(LightingPreview, StaticRingsTakeTheirFixedColours) {
    LightingPreview preview;
    RecordingSink sink;
    preview.Step(Settings(6, true, 255), sink);
    EXPECT_EQ(sink.colours.at(1051), RainbowTable[135]) << "ring 0, the I key";
    EXPECT_EQ(sink.colours.at(1092), RainbowTable[170]) << "ring 9";
    EXPECT_EQ(sink.colours.at(1022), RainbowTable[155]) << "ring 10";
    preview.Step(Settings(6, false, 255, RGB(1, 2, 3)), sink);
    EXPECT_EQ(sink.colours.at(1104), RGB(1, 2, 3));
}

TEST(LightingPreview, EveryEffectKeepsItsKeysAndNeverLightsTheRightWindowsKey) {
    for (int effect = 0; effect <= 21; ++effect)
        for (bool multicolor : {false, true})
            for (int direction : {0, 255}) {
                SCOPED_TRACE(testing::Message() << "effect " << effect << " multicolour "
                                                << multicolor << " direction " << direction);
                LightingPreview preview;
                preview.Seed(static_cast<uint32_t>(effect));
                preview.PreviewReset();
                RecordingSink sink;
                const PreviewSettings s = Settings(effect, multicolor, direction, RGB(9, 99, 199));
                for (int tick = 0; tick < 500; ++tick)
                    preview.Step(s, sink);
                EXPECT_EQ(sink.colours.count(1087), 0u);
                for (const auto& entry : sink.colours)
                    ASSERT_TRUE(PreviewKeySlot(entry.first)) << entry.first;
                const bool clears = effect == 0 || effect == 7 || effect == 8 || effect == 9 ||
                                    effect == 17 || effect == 19 || effect == 21;
                if (effect == 20) {
                    EXPECT_EQ(sink.paints + sink.clears, 0) << "the per-key colours stay";
                } else if (clears) {
                    EXPECT_EQ(sink.paints, 0);
                    EXPECT_EQ(sink.clears, 500);
                } else {
                    EXPECT_EQ(sink.clears, 0);
                    EXPECT_GT(sink.paints, 0);
                }
            }
}

TEST(LightingPreview, TheSeededRandomSourceGivesTheSameTwinkleTwice) {
    auto run = [](uint32_t seed) {
        LightingPreview preview;
        preview.Seed(seed);
        RecordingSink sink;
        for (int tick = 0; tick < 30; ++tick)
            preview.Step(Settings(10, true, 255), sink);
        return sink.colours;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(LightingPreview, ResetRestartsOnlyTheScriptRainAndTwoSourceRipple) {
    LightingPreview preview;
    RecordingSink sink;
    for (int effect : {1, 2, 3, 4, 5, 12, 11, 13, 14, 10, 16})
        for (int tick = 0; tick < 7; ++tick)
            preview.Step(Settings(effect, true, 255), sink);
    const PreviewState before = preview.State();
    preview.PreviewReset();
    const PreviewState& after = preview.State();
    EXPECT_EQ(after.phase, before.phase);
    EXPECT_EQ(after.offsets, before.offsets);
    EXPECT_EQ(after.twinklePosition, before.twinklePosition);
    for (size_t set : {size_t(kRippleSet), size_t(kScriptSet)}) {
        EXPECT_EQ(after.sets[set].level, before.sets[set].level) << set;
        EXPECT_EQ(after.sets[set].planes, before.sets[set].planes) << set;
    }
    EXPECT_EQ(after.scriptPhase, 0);
    EXPECT_EQ(after.counter, 0);
    EXPECT_EQ(after.hue, 0);
    for (size_t set : {size_t(kTwinkleSet), size_t(kTwoSourceSet)}) {
        EXPECT_EQ(after.sets[set].level, FrontSet{}.level) << set;
        for (size_t c = 0; c < kPreviewColumns; ++c)
            EXPECT_EQ(after.sets[set].Column(c),
                      set == kTwinkleSet ? (c == 9 ? 64 : 0) : (c == 1 ? 1 : 0))
                << set << " column " << c;
    }
}

TEST(LightingPreview, ANestedCallOfAStepDoesNothing) {
    LightingPreview preview;
    RecordingSink sink;
    const PreviewSettings s = Settings(3, true, 255);
    int nestedPaints = -1;
    int phaseInside = -1;
    sink.onPaint = [&] {
        if (nestedPaints >= 0)
            return;
        const int before = sink.paints;
        phaseInside = preview.State().phase[3];
        nestedPaints = 0;
        preview.Step(s, sink);
        nestedPaints = sink.paints - before;
        EXPECT_EQ(preview.State().phase[3], phaseInside);
    };
    preview.Step(s, sink);
    EXPECT_EQ(nestedPaints, 0);
    EXPECT_EQ(sink.paints, static_cast<int>(kPreviewSlotCount));
    EXPECT_EQ(preview.State().phase[3], 4);
    EXPECT_FALSE(preview.State().busy[3]) << "free again after the step";
    sink.onPaint = nullptr;
    preview.Step(s, sink);
    EXPECT_EQ(preview.State().phase[3], 8);
}

TEST(LightingPreview, ASeededCellGrowsIntoADiamondRingOneCellWiderPerTick) {
    FrontSet set;
    const int c0 = 11, r0 = 3;
    set.Seed(c0, r0);
    for (int t = 1; t <= 3; ++t) {
        AdvanceDiagonal(set);
        for (int c = 0; c < static_cast<int>(kPreviewColumns); ++c)
            for (int r = 0; r < 8; ++r) {
                const bool lit = (set.Column(static_cast<size_t>(c)) >> r & 1) != 0;
                ASSERT_EQ(lit, std::abs(c - c0) + std::abs(r - r0) == t)
                    << "tick " << t << " column " << c << " row " << r;
            }
    }
    // Rain moves straight down (planes 0 and 1) and up (planes 2 and 3).
    FrontSet rain;
    rain.Seed(4, 2);
    AdvanceRain(rain);
    EXPECT_EQ(rain.planes[0][4], 1 << 3);
    EXPECT_EQ(rain.planes[3][4], 1 << 1);
    EXPECT_EQ(rain.Column(3) | rain.Column(5), 0);
}

TEST(LightingPreview, TheBouncingRippleStaysInColumn8AndTurnsAtBothEnds) {
    LightingPreview preview;
    RecordingSink sink;
    int turnsAtTop = 0, turnsAtBottom = 0;
    for (int tick = 0; tick < 200; ++tick) {
        const uint8_t v = preview.State().sets[kRippleSet].Column(8);
        turnsAtTop += v == 1;
        turnsAtBottom += v == 64;
        preview.Step(Settings(13, false, 255, RGB(255, 255, 255)), sink);
        ASSERT_NE(preview.State().sets[kRippleSet].Column(8), 0) << "tick " << tick;
    }
    EXPECT_GE(turnsAtTop, 3);
    EXPECT_GE(turnsAtBottom, 3);
}

TEST(LightingPreview, TheScriptedDrawingRunsThroughItsPhasesAndStartsAgain) {
    LightingPreview preview;
    RecordingSink sink;
    std::set<int> phases;
    bool restarted = false;
    int last = 0;
    for (int tick = 0; tick < 2000 && !restarted; ++tick) {
        preview.Step(Settings(14, true, 255), sink);
        const int phase = preview.State().scriptPhase;
        phases.insert(phase);
        restarted = last == 4 && phase == 0;
        last = phase;
    }
    EXPECT_EQ(phases, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(restarted);
}

}  // namespace
