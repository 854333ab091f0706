// One effect chosen on the lighting page against the simulated mouse: saving the profile file
// and sending the lighting, at most 25 ms above the sender's own pauses, which are counted
// here (the "pauses_ms" counter) instead of waited for.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/lighting_senders.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/widgets/vel_action.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/temp_environment.h"

#include <benchmark/benchmark.h>

namespace {

class CountingPauser : public Pauser {
public:
    void pause(int milliseconds) override { total += milliseconds; }
    long total = 0;
};

void BM_EffectChange(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    CountingPauser pauser;
    Pauser* previous = setProtocolPauser(&pauser);
    saveCurrentProductName(QStringLiteral("HALDOR"));
    const auto mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
    FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
    setDefaultSettings(&LiveSettings);
    saveAllSettings(LiveSettings);
    {
        VelColorWindow page(nullptr, 1.0);
        page.setProfile(&LiveSettings.profiles[0]);
        int i = 0;
        for (auto _ : state)
            page.effectAction(++i % 2 ? kFlash : kBreathing)->trigger();
        state.counters["pauses_ms"] =
            benchmark::Counter(double(pauser.total), benchmark::Counter::kAvgIterations);
        if (mouse->applies().empty())
            state.SkipWithError("nothing reached the mouse");
    }
    hid_close(FeatureDeviceHandle);
    FeatureDeviceHandle = nullptr;
    simmouse::reset();
    setProtocolPauser(previous);
    LiveSettings = MouseSettings{};
}
BENCHMARK(BM_EffectChange)->Unit(benchmark::kMillisecond);

}  // namespace
