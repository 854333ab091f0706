// Saving and loading the whole settings record: the product Config.ini and five profile files
// of 8406 keys each. Both should stay under 100 ms (the Time column). Saving writes the five
// files on worker threads, which the CPU column, the calling thread's, leaves out.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"

#include "tests/support/temp_environment.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

MouseSettings benchmarkSettings() {
    saveCurrentProductName(QStringLiteral("KADRIX"));
    MouseSettings settings;
    setDefaultSettings(&settings);
    for (MouseProfile& profile : settings.profiles)
        for (ButtonInfo& button : profile.BUTTON_INFO)
            button.macroname = QStringLiteral("name_1");
    return settings;
}

void BM_saveAllSettings(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);  // the files exist, as they do after the first apply
    for (auto _ : state)
        saveAllSettings(settings);
}
BENCHMARK(BM_saveAllSettings)->Unit(benchmark::kMillisecond);

void BM_loadAllSettings(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    saveAllSettings(benchmarkSettings());
    MouseSettings loaded;
    for (auto _ : state) {
        loadAllSettings(&loaded);
        benchmark::DoNotOptimize(loaded.profiles[4].LED_MODE[8].breath);
    }
    if (!(loaded == benchmarkSettings()))
        state.SkipWithError("the loaded settings differ from the saved ones");
}
BENCHMARK(BM_loadAllSettings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
