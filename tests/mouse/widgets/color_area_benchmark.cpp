// The colour panel under a drag: one move on the square or the hue bar with its signals and the
// repaint it asks for (under 1 ms at scale 1.0, under 3 ms at 2.0), and one hue change of the
// square, which draws its hue layer again (under 2 ms at 2.0).
#include "mouse/widgets/color_areas.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_color_area.h"
#include "tests/support/temp_environment.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct ShownPanel {
    explicit ShownPanel(double scale) {
        SetScaleFactor(scale);
        window.resize(int(400 * scale), int(200 * scale));
        panel = new VelColorArea(&window, scale);
        window.show();
        panel->setColor(QColor(0, 0, 255));
        QApplication::processEvents();
    }
    ~ShownPanel() { SetScaleFactor(1.0); }
    zarvex::test::TempEnvironment environment;
    QWidget window;
    VelColorArea* panel = nullptr;
};

// A drag with the button held, then what the event loop paints for it.
void dragOnce(QWidget* widget, QPointF pos) {
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos.toPoint()), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
}

void BM_SquareMove(benchmark::State& state) {
    const double scale = state.range(0) / 100.0;
    ShownPanel shown(scale);
    SVColorArea* square = shown.panel->square();
    int i = 0;
    for (auto _ : state) {
        ++i;
        dragOnce(square, {double(i % square->size()), double((i * 7) % square->size())});
    }
}
BENCHMARK(BM_SquareMove)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_HueBarMove(benchmark::State& state) {
    const double scale = state.range(0) / 100.0;
    ShownPanel shown(scale);
    HColorArea* bar = shown.panel->hueBar();
    int i = 0;
    for (auto _ : state)
        dragOnce(bar, {8.0, double(HColorArea::kTopMargin + ++i % bar->barHeight())});
}
BENCHMARK(BM_HueBarMove)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_HueLayer(benchmark::State& state) {
    ShownPanel shown(2.0);
    SVColorArea* square = shown.panel->square();
    int hue = 0;
    for (auto _ : state) {
        square->setHue(hue);
        hue = (hue + 37) % 360;
    }
}
BENCHMARK(BM_HueLayer)->Unit(benchmark::kMillisecond);

}  // namespace
