// Encoding what one Apply of all three profiles sends: the device macro image of 100 named
// macros and the key matrices of the three profiles, every key of each assigned. The goal is
// well under 1 ms, so that an upload's time is the keyboard's own (about 2 ms per exchange).

#include "keyboard/device/apply_upload.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/macro_image.h"
#include "keyboard/device/profile_store.h"
#include "sim/keyboard/keyboard_firmware.h"

#include <array>
#include <benchmark/benchmark.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// 100 macros of 70 events with 12-character names (about 30 KB of image, just inside the
// largest macro space); every key of the three layers assigned, a third of them to macros.
void FillProfiles(const std::vector<uint8_t>& factory) {
    std::lock_guard<std::recursive_mutex> live(g_csProfile);
    std::lock_guard<std::recursive_mutex> applied(g_csApplied);
    g_profile.macros.assign(kMaxMacroCount, MacroRecord{});
    for (int i = 0; i < kMaxMacroCount; ++i) {
        MacroRecord& m = g_profile.macros[static_cast<size_t>(i)];
        const std::u16string name = u"macro number" + std::u16string(1, char16_t(u'A' + i % 26));
        std::copy(name.begin(), name.end(), m.name);
        m.id = static_cast<uint16_t>(100 - i);
        m.loopCount = 1;
        m.eventCount = 70;
        for (int e = 0; e < m.eventCount; ++e)
            m.events[e] = MacroKeyEvent{static_cast<uint32_t>(10 * e), g_keyList[e % 106],
                                        static_cast<uint16_t>(e & 1)};
    }
    g_appliedProfile.image = std::make_unique<ProfileImage>();
    MakeBlankProfileImage(g_appliedProfile.image.get(), 0);
    const uint16_t kinds[] = {ASSIGN_MACRO, ASSIGN_KEY, ASSIGN_MEDIA, ASSIGN_FUNCTION};
    int n = 0;
    for (int layer = 0; layer < 3; ++layer) {
        for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p) {
            const KeyCode key = KeyCodeFromDeviceEntry(MatrixEntryAt(factory, p));
            if (key == 0)
                continue;
            KeyAssignment& r =
                g_appliedProfile.image->records[layer * kLayerRecordCount + KeyCodeToIndex(key)];
            r.kind = kinds[n % 4];
            r.value = r.kind == ASSIGN_MACRO ? 1 + n % 100 : r.kind == ASSIGN_KEY ? 42 : n % 10;
            ++n;
        }
    }
    g_appliedProfile.macros = g_profile.macros;
}

void BM_EncodeThreeProfilesWith100Macros(benchmark::State& state) {
    const std::vector<uint8_t> factory = sim::FactoryKeyMatrix(sim::KeyboardVariant::Pid5000);
    FillProfiles(factory);
    std::array<std::array<uint8_t, KEY_MATRIX_BUFFER_SIZE>, 3> matrices{};
    std::vector<uint8_t> image;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        size_t withNames = 0;
        size_t withoutNames = 0;
        GetAppliedMacroImageSize(&withNames, &withoutNames);
        image.resize(withNames);
        if (!EncodeDeviceMacros(image.data(), image.size(), true)) {
            state.SkipWithError("image not encoded");
            break;
        }
        for (int p = 0; p < 3; ++p)
            EncodeAppliedKeyMatrix(p, factory, matrices[static_cast<size_t>(p)]);
        benchmark::DoNotOptimize(image.data());
        benchmark::DoNotOptimize(matrices.data());
    }
    state.counters["image_bytes"] = static_cast<double>(image.size());
    FreeMacros();
    FreeAppliedMacros();
    FreeAppliedProfileImage();
}
BENCHMARK(BM_EncodeThreeProfilesWith100Macros)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
