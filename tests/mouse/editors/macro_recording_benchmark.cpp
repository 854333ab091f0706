// One recorded key event: the hook record through the capture layer to a recording macro page,
// converted, its delay and key rows added at the end of a shown list and the focus moved (goal:
// under 1 ms); the list's repaint afterwards is not timed. Offscreen, with the generated
// pictures.
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/support/temp_environment.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QSettings>

#include <benchmark/benchmark.h>

namespace {

void dropDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg)
        qt_message_output(type, context, text);
}

void BM_RecordedKeyEvent(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    QDir::setCurrent(QStringLiteral(MURION_DIR));
    QSettings(rootConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("bench"));
    QtMessageHandler previous = qInstallMessageHandler(&dropDebugLines);
    MacroDialog page(nullptr);
    page.resize(664, 466);
    page.show();
    QApplication::processEvents();
    page.DelayType = 1;
    page.m_pBtnStart->click();
    LowLevelKeyRecord record;
    record.scanCode = 0x1E;
    bool press = true;
    for (auto _ : state) {
        // A full list is emptied outside the timing: every timed event adds its rows.
        if (page.m_pEventList->count() > 59) {
            state.PauseTiming();
            page.clearEvents();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        record.scanCode = 0x1E;
        record.flags = press ? 0 : kKeyFlagUp;
        deliverKeyRecord(record);
        // The repaint of the shown rows comes later, from the event loop, and is not timed.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
        press = !press;
    }
    page.clearEvents();
    page.m_pBtnStop->click();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_RecordedKeyEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
