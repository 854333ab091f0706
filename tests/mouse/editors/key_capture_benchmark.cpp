// One key event through the capture filter: to a capturing single-key window, which converts it
// and shows the key's name (under 20 us), and with no window capturing (under 2 us), both with
// the hook installed and with none.
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/support/temp_environment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A key event of the program's windows as the platform sends it: to the window, with its X code.
struct KeyTarget {
    KeyTarget() {
        top.resize(200, 100);
        top.show();
        QApplication::processEvents();
    }
    void send(bool press) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                        38, 0, 0);
        QCoreApplication::sendEvent(top.windowHandle(), &event);
    }
    zarvex::test::TempEnvironment environment;
    QWidget top;
};

// The debug line of the capturing window is formatted but not printed.
void dropDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg)
        qt_message_output(type, context, text);
}

void BM_KeyEventToCapturingWindow(benchmark::State& state) {
    KeyTarget target;
    QtMessageHandler previous = qInstallMessageHandler(&dropDebugLines);
    VelSingleKeyWindow window(nullptr);
    bool press = true;
    for (auto _ : state) {
        target.send(press);
        press = !press;
    }
    benchmark::DoNotOptimize(window.m_pBtnKey->m_strCaption);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_KeyEventToCapturingWindow)->Unit(benchmark::kMicrosecond);

void BM_KeyEventWithAnIdleWindow(benchmark::State& state) {
    KeyTarget target;
    VelSingleKeyWindow window(nullptr);
    window.m_pBtnStop->click();
    bool press = true;
    for (auto _ : state) {
        target.send(press);
        press = !press;
    }
}
BENCHMARK(BM_KeyEventWithAnIdleWindow)->Unit(benchmark::kMicrosecond);

void BM_KeyEventWithoutHooks(benchmark::State& state) {
    KeyTarget target;
    bool press = true;
    for (auto _ : state) {
        target.send(press);
        press = !press;
    }
    if (installedKeyboardHookCount() != 0)
        state.SkipWithError("a hook is installed");
}
BENCHMARK(BM_KeyEventWithoutHooks)->Unit(benchmark::kMicrosecond);

}  // namespace
