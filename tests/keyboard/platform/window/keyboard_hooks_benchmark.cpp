// One key event through the input filter with a thread and a low-level hook installed: the
// records, both chains, and (passed on) the key message through the pre-translate chain to
// the window; or swallowed by the thread hook.
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/keyboard_hook_recorder.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/injected_keys.h"

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned kXA = 38;

void KeyEventThroughTheFilter(benchmark::State& state, bool swallow) {
    RecordingWnd wnd;
    if (!MakeTopLevel(wnd)) {
        state.SkipWithError("no window");
        return;
    }
    wnd.ShowWindow(SW_SHOW);
    QWidget* widget = WidgetOf(wnd.GetSafeHwnd());
    KeyboardHookRecorder hooks;
    hooks.swallowThread = [swallow](const ThreadHookRecord&) { return swallow; };
    bool down = true;
    for (auto _ : state) {
        SendXKey(widget, kXA, down);
        down = !down;
        if (hooks.thread.size() > 1024) {  // keep the records from growing without end
            hooks.thread.clear();
            hooks.lowLevel.clear();
            std::lock_guard<std::mutex> lock(wnd.mutex);
            wnd.seen.clear();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_KeyEventPassedOnToTheWindow(benchmark::State& state) {
    KeyEventThroughTheFilter(state, false);
}
void BM_KeyEventSwallowedByTheThreadHook(benchmark::State& state) {
    KeyEventThroughTheFilter(state, true);
}
BENCHMARK(BM_KeyEventPassedOnToTheWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyEventSwallowedByTheThreadHook)->Unit(benchmark::kMicrosecond);

}  // namespace
