// One recorded key event: the hook record through the capture layer to a recording macro page,
// converted, its delay and key rows added at the end of a shown list and the focus moved (goal:
// under 1 ms); the list's repaint afterwards is not timed. One key event handed to the page with
// the event loop's work after it (its repaint included), into a list growing to its row limit
// and into a list that holds a loaded macro of 4000 events (goal for each: under 0.5 ms, so that
// recording never falls behind the typing). Offscreen, with the generated pictures.
#include "mouse/device/config_ini.h"
#include "mouse/device/macro_file.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/support/temp_environment.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

void dropDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg)
        qt_message_output(type, context, text);
}

// A full list is emptied outside the timing: every timed event adds its rows.
void emptyFullList(benchmark::State& state, MacroDialog& page) {
    if (page.m_pEventList->count() > 59) {
        state.PauseTiming();
        page.clearEvents();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_RecordedKeyEvent(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    QDir::setCurrent(QStringLiteral(MURION_DIR));
    saveMacroListSlot(0, QStringLiteral("bench"));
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
        emptyFullList(state, page);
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

// The user folder and program folder of the pages, made before a page reads them.
struct PageFolders {
    PageFolders() {
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
        QDir::setCurrent(QStringLiteral(MURION_DIR));
        // Listed as the program lists a macro: its own write of the root Config.ini, which the
        // reads after it trust. A file written by another program moments before would be
        // read again at every look-up until it is older than the file times' grain.
        saveMacroListSlot(0, QStringLiteral("bench"));
    }
    zarvex::test::TempEnvironment environment;
};

// A shown, recording macro page of the macro "bench"; with `events`, the macro's file holds that
// many key rows and the page has loaded them.
class RecordingPage {
public:
    explicit RecordingPage(int events) {
        page_.resize(664, 466);
        page_.show();
        QApplication::processEvents();
        page_.DelayType = 1;
        page_.m_pBtnStart->click();
        if (events > 0) {
            std::vector<MacroEvent> rows;
            for (int i = 0; i < events; ++i)
                rows.push_back({i % 2 ? kKeyUpMap : kKeyDownMap, 4, 0});
            writeMacroFile(QStringLiteral("bench"), {10, 1, 1, 1}, rows);
            page_.loadMacroFile();
            QApplication::processEvents();
        }
    }
    ~RecordingPage() {
        page_.clearEvents();
        page_.endRecording();
        qInstallMessageHandler(previous_);
    }
    MacroDialog& page() { return page_; }

private:
    PageFolders folders_;
    QtMessageHandler previous_ = qInstallMessageHandler(&dropDebugLines);
    MacroDialog page_{nullptr};
};

// One event of the key A in turn pressed and released, then the event loop's work it caused.
void typeKeyEvent(MacroDialog& page, bool press) {
    page.appendMacroEvent(int(0x1E), press ? 0u : unsigned(kKeyFlagUp));
    QApplication::processEvents();
}

void BM_KeyEventWithRepaint(benchmark::State& state) {
    RecordingPage recording(0);
    MacroDialog& page = recording.page();
    bool press = true;
    for (auto _ : state) {
        emptyFullList(state, page);
        typeKeyEvent(page, press);
        press = !press;
    }
    state.SetLabel("up to the row limit, goal under 0.5 ms");
}
BENCHMARK(BM_KeyEventWithRepaint)->Unit(benchmark::kMicrosecond);

void BM_KeyEventInto4000RowList(benchmark::State& state) {
    RecordingPage recording(4000);
    MacroDialog& page = recording.page();
    if (page.m_pEventList->count() != 4000) {
        state.SkipWithError("the 4000 rows did not load");
        return;
    }
    bool press = true;
    for (auto _ : state) {
        typeKeyEvent(page, press);
        press = !press;
    }
    state.SetLabel("goal under 0.5 ms");
}
BENCHMARK(BM_KeyEventInto4000RowList)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
