// The main window's layout pass for "X418" with the generated pictures at scale 1.0 and 1.5
// (goal: under 25 ms), and a language switch: loading the translation, installing it,
// retranslating and laying out (goal: under 60 ms). Offscreen, against the simulated mouse.
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "tests/mouse/ui/x418_window.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LayoutForScale(benchmark::State& state) {
    X418Window x418;
    if (!x418.mouse) {
        state.SkipWithError("no X418 row in the device table");
        return;
    }
    MousecfgWidget& w = *x418.window;
    const double factor = state.range(0) / 100.0;
    w.m_dScale = factor;
    SetScaleFactor(factor);
    for (auto _ : state)
        w.layoutForScale();
    state.SetLabel(QStringLiteral("X418 at %1").arg(factor).toStdString());
}
BENCHMARK(BM_LayoutForScale)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_LanguageSwitch(benchmark::State& state) {
    X418Window x418;
    MousecfgWidget& w = *x418.window;
    int language = 1;
    for (auto _ : state) {
        w.m_pLanguageActions[language]->trigger();
        language = language == 1 ? 2 : 1;
    }
    state.SetLabel("simplified and traditional Chinese in turn");
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
