// The main window's layout pass for "X418" with the generated pictures at scale 1.0 and 1.5
// (goal: under 25 ms), and a language switch: loading the translation, installing it,
// retranslating and laying out (goal: under 60 ms); a start after the first, from the window's
// construction to its first paint (goal: under 60 ms, the program's share of the whole start's
// 100 ms). Offscreen, against the simulated mouse.
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "tests/mouse/ui/x418_window.h"

#include <QDeadlineTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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

// The fixture's window is the first start, which writes the profile files; each timed start
// finds them as a user's later starts do.
void BM_StartToFirstPaint(benchmark::State& state) {
    X418Window x418;
    x418.window.reset();
    for (auto _ : state) {
        MousecfgServices services;
        services.programFolder = QStringLiteral(MURION_DIR);
        services.trayIcon = [] { return std::make_unique<FakeTrayIcon>(true); };
        services.deviceNotifier = [] { return std::make_unique<FakeHidNotifier>(); };
        auto window = std::make_unique<MousecfgWidget>(std::move(services), nullptr);
        PaintCounter counter;
        window->installEventFilter(&counter);
        window->show();
        const QDeadlineTimer deadline(60000);
        while (counter.paints == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.PauseTiming();
        if (counter.paints == 0)
            state.SkipWithError("the window was not painted within a minute");
        window.reset();
        state.ResumeTiming();
    }
    state.SetLabel("X418, goal under 60 ms");
}
BENCHMARK(BM_StartToFirstPaint)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
