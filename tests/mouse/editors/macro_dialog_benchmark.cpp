// The macro page's layout pass at scale 1.0 and 2.0, BOTTOM from the first row of a full 63-row
// list: 62 moves, each with new row objects, loading a macro file of 63 events and listing 50
// macros (goal for each: under 16 ms). Offscreen, with the generated pictures.
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/support/temp_environment.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>

#include <benchmark/benchmark.h>

namespace {

struct PageSetup {
    PageSetup() {
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
        QDir::setCurrent(QStringLiteral(MURION_DIR));
        QSettings(rootConfigPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("bench"));
    }
    zarvex::test::TempEnvironment environment;
};

void BM_MacroPageLayout(benchmark::State& state) {
    PageSetup setup;
    const double factor = state.range(0) / 100.0;
    SetScaleFactor(factor);
    MacroDialog page(nullptr);
    page.resize(scaledLength(664, factor), scaledLength(466, factor));
    page.show();
    for (auto _ : state)
        page.layoutForScale();
    state.SetLabel(QStringLiteral("at %1").arg(factor).toStdString());
    SetScaleFactor(1.0);
}
BENCHMARK(BM_MacroPageLayout)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_BottomOfFullList(benchmark::State& state) {
    PageSetup setup;
    MacroDialog page(nullptr);
    page.show();
    for (int i = 0; i < kMaxMacroRows; ++i)
        page.insertDelayEvent(10 * (i + 1));
    for (auto _ : state) {
        state.PauseTiming();
        page.m_pEventList->setCurrentRow(0);
        state.ResumeTiming();
        page.moveEventToBottom();
        state.PauseTiming();
        page.moveEventToTop();
        state.ResumeTiming();
    }
    state.SetLabel("62 moves");
}
BENCHMARK(BM_BottomOfFullList)->Unit(benchmark::kMillisecond);

// 63 events of every kind the loader knows, in turn.
void BM_LoadMacroFileOf63Events(benchmark::State& state) {
    PageSetup setup;
    std::vector<MacroEvent> events;
    const MacroEvent kinds[] = {{0x84, 4, 0}, {0x06, 5, 0}, {0x04, 4, 0},
                                {0x81, 1, 0}, {0x01, 1, 0}, {0x02, 0, 200}};
    for (int i = 0; i < kMaxMacroRows; ++i)
        events.push_back(kinds[i % std::size(kinds)]);
    writeMacroFile(QStringLiteral("bench"), {10, 1, 1, 1}, events);
    MacroDialog page(nullptr);
    page.show();
    for (auto _ : state)
        page.loadMacroFile();
    if (page.m_pEventList->count() != kMaxMacroRows)
        state.SkipWithError("the rows did not load");
    state.SetLabel("63 rows");
}
BENCHMARK(BM_LoadMacroFileOf63Events)->Unit(benchmark::kMillisecond);

void BM_ListFiftyMacros(benchmark::State& state) {
    PageSetup setup;
    {
        QSettings root(rootConfigPath(), QSettings::IniFormat);
        for (int i = 0; i < 50; ++i)
            root.setValue(QStringLiteral("MACRO_LIST/%1").arg(i),
                          QStringLiteral("macro %1").arg(i));
    }
    MacroDialog page(nullptr);
    page.show();
    for (auto _ : state)
        page.loadMacroList();
    if (page.m_pMacroList->count() != 50)
        state.SkipWithError("the list did not fill");
    state.SetLabel("50 rows");
}
BENCHMARK(BM_ListFiftyMacros)->Unit(benchmark::kMillisecond);

}  // namespace
