#include "keyboard/app/lighting_preview.h"

#include <algorithm>

namespace {

constexpr int kRainbow = static_cast<int>(kRainbowSize);
constexpr int kFull = 255;
constexpr int kHues = 255;  // random hues are 0 to 254
constexpr uint8_t kTopRow = 1u << 0;
constexpr uint8_t kBelowBottom = 1u << 6;
constexpr UINT kIKey = 1051;
constexpr UINT kLKey = 1066;
constexpr UINT kLeftCtrlKey = 1083;

constexpr size_t kNoSlot = kPreviewSlotCount;

// The slot of every matrix cell (kNoSlot: empty or off the path).
struct CellSlots {
    std::array<std::array<size_t, kPreviewRows>, kPreviewColumns> slot{};
    CellSlots() {
        for (size_t c = 0; c < kPreviewColumns; ++c)
            for (size_t r = 0; r < kPreviewRows; ++r) {
                const UINT id = PreviewKeyMatrix[c][r];
                const std::optional<size_t> s = id ? PreviewKeySlot(id) : std::nullopt;
                slot[c][r] = s ? *s : kNoSlot;
            }
    }
};
const CellSlots& Cells() {
    static const CellSlots cells;
    return cells;
}

template <class T, size_t N>
const T& At(const std::array<T, N>& table, int index) {
    const int n = static_cast<int>(N);
    return table[static_cast<size_t>(((index % n) + n) % n)];
}

// Row by row, column by column: a key that fills two cells ends with its right-hand colour.
template <class ColourAt>
void PaintMatrix(PreviewKeySink& sink, ColourAt colourAt) {
    for (size_t r = 0; r < kPreviewRows; ++r)
        for (size_t c = 0; c < kPreviewColumns; ++c)
            if (const UINT id = PreviewKeyMatrix[c][r])
                sink.PaintKey(id, colourAt(c, r));
}

template <class ColourAt>
void PaintPath(PreviewKeySink& sink, ColourAt colourAt) {
    for (size_t k = 0; k < kPreviewSlotCount; ++k)
        sink.PaintKey(PreviewKeyPath[k], colourAt(k));
}

void PaintRing(PreviewKeySink& sink, size_t ring, COLORREF colour) {
    const PreviewKeyList& keys = PreviewRings[ring];
    for (size_t i = 0; i < keys.count; ++i)
        sink.PaintKey(keys.ids[i], colour);
}

// Clears a step's busy flag when the step ends.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag_;
};

// The matrix cell of a key (its first cell); false for a key not in the matrix.
bool CellOf(UINT id, size_t* column, int* row) {
    for (size_t r = 0; r < kPreviewRows; ++r)
        for (size_t c = 0; c < kPreviewColumns; ++c)
            if (PreviewKeyMatrix[c][r] == id) {
                *column = c;
                *row = static_cast<int>(r);
                return true;
            }
    return false;
}

}  // namespace

void FrontSet::Seed(size_t column, int row) {
    if (column >= kPreviewColumns || row < 0 || row > 7)
        return;
    for (auto& plane : planes)
        plane[column] = static_cast<uint8_t>(plane[column] | 1u << row);
}

uint8_t FrontSet::Column(size_t column) const {
    if (column >= kPreviewColumns)
        return 0;
    return static_cast<uint8_t>(planes[0][column] | planes[1][column] | planes[2][column] |
                                planes[3][column]);
}

int PreviewAdvance(bool forward, int value, int step, int modulus) {
    if (forward) {
        value += step;
        if (value >= modulus)
            value -= modulus;
    } else {
        value -= step;
        if (value < 0)
            value += modulus;
    }
    return value;
}

COLORREF ScaleColour(COLORREF colour, int level) {
    const unsigned l = static_cast<unsigned>(std::clamp(level, 0, kFull));
    const unsigned r = GetRValue(colour) * l / 255;
    const unsigned g = GetGValue(colour) * l / 255;
    const unsigned b = GetBValue(colour) * l / 255;
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

int FadeLevel(int level, bool scripted) {
    if (level >= 128)
        return level - (scripted ? 30 : 20);
    if (level >= 64)
        return level - (scripted ? 20 : 16);
    if (level >= 32)
        return level - 10;
    if (level >= 17)
        return level - 5;
    if (level >= 1)
        return level - 1;
    return 0;
}

void AdvanceDiagonal(FrontSet& set) {
    const auto old = set.planes;
    auto at = [&](size_t plane, size_t column, int delta) -> unsigned {
        const long c = static_cast<long>(column) + delta;
        if (c < 0 || c >= static_cast<long>(kPreviewColumns))
            return 0;
        return old[plane][static_cast<size_t>(c)];
    };
    for (size_t c = 0; c < kPreviewColumns; ++c) {
        set.planes[0][c] = static_cast<uint8_t>(at(0, c, 0) << 1 | at(0, c, +1));
        set.planes[1][c] = static_cast<uint8_t>(at(1, c, 0) << 1 | at(1, c, -1));
        set.planes[2][c] = static_cast<uint8_t>(at(2, c, 0) >> 1 | at(2, c, -1));
        set.planes[3][c] = static_cast<uint8_t>(at(3, c, 0) >> 1 | at(3, c, +1));
    }
}

void AdvanceRain(FrontSet& set) {
    for (size_t c = 0; c < kPreviewColumns; ++c) {
        set.planes[0][c] = static_cast<uint8_t>(set.planes[0][c] << 1);
        set.planes[1][c] = static_cast<uint8_t>(set.planes[1][c] << 1);
        set.planes[2][c] = static_cast<uint8_t>(set.planes[2][c] >> 1);
        set.planes[3][c] = static_cast<uint8_t>(set.planes[3][c] >> 1);
    }
}

LightingPreview::LightingPreview() : random_(1u) {}

int LightingPreview::RandomHue() {
    return static_cast<int>(random_() % kHues);
}

void LightingPreview::PreviewReset() {
    state_.scriptPhase = 0;
    state_.counter = 0;
    state_.hue = 0;
    FrontSet& rain = state_.sets[kTwinkleSet];
    rain = FrontSet{};
    rain.Seed(9, 6);
    FrontSet& two = state_.sets[kTwoSourceSet];
    two = FrontSet{};
    two.Seed(1, 0);
}

void LightingPreview::Step(const PreviewSettings& settings, PreviewKeySink& sink) {
    const int effect = settings.effect;
    const bool known = effect >= 0 && effect < static_cast<int>(state_.busy.size());
    if (known && state_.busy[static_cast<size_t>(effect)])
        return;
    switch (effect) {
        case 20:
            return;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 18:
            break;
        default:
            sink.ClearKeys();
            return;
    }
    BusyGuard busy(state_.busy[static_cast<size_t>(effect)]);
    settings_ = settings;
    switch (effect) {
        case 1:
            RowWave(sink);
            break;
        case 2:
            CometWave(sink);
            break;
        case 3:
            PathWave(sink);
            break;
        case 4:
            ColourCycle(sink);
            break;
        case 5:
            Breathing(sink);
            break;
        case 6:
            Static(sink);
            break;
        case 10:
            Twinkle(sink);
            break;
        case 11:
            KeyCycle(sink);
            break;
        case 12:
            VerticalBands(sink);
            break;
        case 13:
            BouncingRipple(sink);
            break;
        case 14:
            ScriptedDrawing(sink);
            break;
        case 15:
            Rain(sink);
            break;
        case 16:
            TwoSourceRipple(sink);
            break;
        default:
            Rings(sink);
            break;
    }
}

// ---- Waves -------------------------------------------------------------------------------

void LightingPreview::RowWave(PreviewKeySink& sink) {
    int& phase = state_.phase[1];
    if (settings_.multicolor) {
        phase = PreviewAdvance(Forward(), phase, 9, kRainbow);
        PaintMatrix(sink, [&](size_t c, size_t) {
            return At(RainbowTable, phase + 9 * static_cast<int>(c));
        });
    } else {
        phase = PreviewAdvance(Forward(), phase, 7, 96);
        PaintMatrix(sink, [&](size_t c, size_t) {
            return ScaleColour(settings_.colour, At(WaveLevels, phase + 7 * static_cast<int>(c)));
        });
    }
}

void LightingPreview::CometWave(PreviewKeySink& sink) {
    int& phase = state_.phase[2];
    if (settings_.multicolor) {
        phase = PreviewAdvance(Forward(), phase, 4, kRainbow);
        PaintMatrix(sink, [&](size_t c, size_t) {
            return At(RainbowTable, phase + 5 * static_cast<int>(c));
        });
        return;
    }
    phase = (phase + 4) % 128;
    const int move = settings_.direction == 255 ? 5 : -5;
    for (size_t r = 0; r < kPreviewRows; ++r) {
        int index = phase;
        for (size_t c = 0; c < kPreviewColumns; ++c) {
            index += move;
            if (index > 128)
                index -= 128;
            else if (index < 0)
                index += 128;
            if (const UINT id = PreviewKeyMatrix[c][r])
                sink.PaintKey(id, ScaleColour(settings_.colour, At(CometLevels, index)));
        }
    }
}

void LightingPreview::PathWave(PreviewKeySink& sink) {
    int& phase = state_.phase[3];
    if (settings_.multicolor) {
        phase = PreviewAdvance(Forward(), phase, 4, kRainbow);
        PaintPath(sink,
                  [&](size_t k) { return At(RainbowTable, phase + 5 * static_cast<int>(k)); });
    } else {
        phase = PreviewAdvance(Forward(), phase, 4, 96);
        PaintPath(sink, [&](size_t k) {
            return ScaleColour(settings_.colour, At(WaveLevels, phase + 5 * static_cast<int>(k)));
        });
    }
}

void LightingPreview::ColourCycle(PreviewKeySink& sink) {
    int& phase = state_.phase[4];
    phase = PreviewAdvance(Forward(), phase, 2, kRainbow);
    const COLORREF colour = At(RainbowTable, phase);
    PaintMatrix(sink, [&](size_t, size_t) { return colour; });
}

void LightingPreview::Breathing(PreviewKeySink& sink) {
    int& phase = state_.phase[5];
    phase = (phase + 2) % 128;
    const int level = At(BreathLevels, phase);
    PaintMatrix(sink, [&](size_t c, size_t) {
        const COLORREF base =
            settings_.multicolor ? At(RainbowTable, 7 * static_cast<int>(c)) : settings_.colour;
        return ScaleColour(base, level);
    });
}

void LightingPreview::Static(PreviewKeySink& sink) {
    if (!settings_.multicolor) {
        PaintMatrix(sink, [&](size_t, size_t) { return settings_.colour; });
        return;
    }
    int n = 150;
    for (size_t g = 0; g < kPreviewRingCount; ++g) {
        n -= 15;
        if (n <= 12)
            n = 170;
        PaintRing(sink, g, At(RainbowTable, n));
    }
}

void LightingPreview::KeyCycle(PreviewKeySink& sink) {
    if (!state_.offsetsReady) {
        for (size_t k = 0; k < kPreviewSlotCount; ++k) {
            int offset = 33 * static_cast<int>(k + 1);
            while (offset > kRainbow)
                offset -= kRainbow;
            state_.offsets[k] = offset;
        }
        state_.offsetsReady = true;
    }
    PaintPath(sink, [&](size_t k) {
        int& offset = state_.offsets[k];
        offset += 3;
        if (offset >= kRainbow)
            offset = 0;
        return At(RainbowTable, offset);
    });
}

void LightingPreview::VerticalBands(PreviewKeySink& sink) {
    int& phase = state_.phase[12];
    phase = PreviewAdvance(Forward(), phase, 3, kRainbow);
    PaintMatrix(
        sink, [&](size_t, size_t r) { return At(RainbowTable, phase + 32 * static_cast<int>(r)); });
}

void LightingPreview::Rings(PreviewKeySink& sink) {
    int& counter = state_.counter;
    if (Forward()) {
        counter += 2;
        if (counter >= kRainbow)
            counter = 0;
    } else {
        counter -= 2;
        if (counter < 0)
            counter = kRainbow;
    }
    for (size_t g = 0; g < kPreviewRingCount; ++g)
        PaintRing(sink, g, At(RainbowTable, counter + 21 * static_cast<int>(g + 1)));
}

// ---- Reactive effects ----------------------------------------------------------------------

void LightingPreview::Light(FrontSet& set, UINT id, int hue) {
    const std::optional<size_t> slot = PreviewKeySlot(id);
    if (!slot)
        return;
    set.level[*slot] = kFull;
    set.hue[*slot] = static_cast<uint8_t>(hue);
}

void LightingPreview::Spawn(FrontSet& set) {
    const CellSlots& cells = Cells();
    for (size_t c = 0; c < kPreviewColumns; ++c) {
        const uint8_t bits = set.Column(c);
        if (!bits)
            continue;
        for (size_t r = 0; r < kPreviewRows; ++r) {
            const size_t slot = cells.slot[c][r];
            if ((bits >> r & 1u) == 0 || slot == kNoSlot)
                continue;
            set.level[slot] = kFull;
            if (settings_.multicolor)
                set.hue[slot] = static_cast<uint8_t>(RandomHue());
        }
    }
}

void LightingPreview::Render(FrontSet& set, bool scripted, PreviewKeySink& sink) {
    for (size_t k = 0; k < kPreviewSlotCount; ++k) {
        set.level[k] = static_cast<uint8_t>(FadeLevel(set.level[k], scripted));
        const COLORREF base = settings_.multicolor ? At(HueTable, set.hue[k]) : settings_.colour;
        sink.PaintKey(PreviewKeyPath[k], ScaleColour(base, set.level[k]));
    }
}

void LightingPreview::Twinkle(PreviewKeySink& sink) {
    FrontSet& set = state_.sets[kTwinkleSet];
    int& position = state_.twinklePosition;
    for (int i = 0; i < 3; ++i) {
        position = position + 1 > static_cast<int>(kPreviewSlotCount) - 1 ? 0 : position + 1;
        const size_t slot = At(PreviewTwinkleOrder, position);
        set.level[slot] = kFull;
        set.hue[slot] = static_cast<uint8_t>(RandomHue());
    }
    Render(set, false, sink);
}

void LightingPreview::BouncingRipple(PreviewKeySink& sink) {
    FrontSet& set = state_.sets[kRippleSet];
    constexpr size_t kColumn = 8;
    if (!state_.rippleSeeded) {
        set.Seed(kColumn, 6);
        state_.rippleSeeded = true;
    }
    const uint8_t v = set.Column(kColumn);
    if (v == kTopRow)
        set.Seed(kColumn, 0);
    else if (v == kBelowBottom)
        set.Seed(kColumn, 6);
    Spawn(set);
    AdvanceDiagonal(set);
    Render(set, false, sink);
}

void LightingPreview::Rain(PreviewKeySink& sink) {
    FrontSet& set = state_.sets[kTwinkleSet];
    constexpr int kColumns = static_cast<int>(kPreviewColumns);
    int& c = state_.counter;
    c = (c + 7) % kColumns;
    for (int i = 0; i < 3; ++i) {
        c = (c + 3) % kColumns;
        set.Seed(static_cast<size_t>(c), 0);
    }
    Spawn(set);
    AdvanceRain(set);
    Render(set, false, sink);
}

void LightingPreview::TwoSourceRipple(PreviewKeySink& sink) {
    FrontSet& set = state_.sets[kTwoSourceSet];
    if (set.Column(1) == kTopRow)
        set.Seed(1, 0);
    if (set.Column(kPreviewColumns - 1) == kBelowBottom)
        set.Seed(kPreviewColumns - 1, 6);
    Spawn(set);
    AdvanceDiagonal(set);
    Render(set, false, sink);
}

void LightingPreview::ScriptedDrawing(PreviewKeySink& sink) {
    FrontSet& set = state_.sets[kScriptSet];
    int& counter = state_.counter;
    int& h = state_.hue;
    const bool multi = settings_.multicolor;
    h = (h + 1) & 0xFF;
    switch (state_.scriptPhase) {
        case 0: {
            if (counter >= static_cast<int>(PreviewScript1.size()) || counter < 0)
                counter = 0;
            const PreviewKeyList& row = PreviewScript1[static_cast<size_t>(counter)];
            for (size_t i = 0; i < row.count; ++i) {
                h = (h + 11) & 0xFF;
                Light(set, row.ids[i], multi ? h : 0);
            }
            if (++counter >= static_cast<int>(PreviewScript1.size())) {
                counter = 0;
                state_.scriptPhase = 1;
            }
            break;
        }
        case 1:
            if (counter <= 30) {
                for (UINT id : At(PreviewScript2, counter)) {
                    h = (h + 1) & 0xFF;
                    if (id)
                        Light(set, id, multi ? h : 0);
                }
                ++counter;
            } else if (set.level[*PreviewKeySlot(kLKey)] == 0) {
                state_.scriptPhase = 2;
                counter = 0;
            }
            break;
        case 2: {
            size_t column = 0;
            int row = 0;
            if (CellOf(kIKey, &column, &row))
                set.Seed(column, row);
            state_.scriptPhase = 3;
            break;
        }
        case 3:
            Spawn(set);
            AdvanceDiagonal(set);
            if (set.level[*PreviewKeySlot(kLeftCtrlKey)] != 0)
                state_.scriptPhase = 4;
            break;
        default:
            if (set.level[*PreviewKeySlot(kLeftCtrlKey)] == 0) {
                state_.scriptPhase = 0;
                counter = 0;
            }
            break;
    }
    Render(set, true, sink);
}
