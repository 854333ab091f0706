// Saving and loading the whole settings record: the product Config.ini and five profile files
// of 8406 keys each. Both should stay under 100 ms (the Time column). Saving writes the five
// files on worker threads, which the CPU column, the calling thread's, leaves out.
// One stored key of a full profile file (a slider's lighting, a DPI stage the mouse reports)
// should stay under 3 ms; the QSettings way beside it for comparison. One read of a settings
// file of the root Config.ini's size, whole, and the temporary copy of its bytes that the read
// makes for QSettings, so that the copy's share of a read shows.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "tests/support/temp_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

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

// A root Config.ini as the program's template holds it: the device table of 55 products and the
// fonts, about 8 kB.
QByteArray rootConfigText() {
    QByteArray text =
        "[Config]\nLangID=0\nCurrentProductName=KADRIX\n\n[FONT_LIST]\n"
        "FONT_0=DejaVu Sans\nFONT_SIZE_0=12\nFONT_1=WenQuanYi Zen Hei\n"
        "FONT_SIZE_1=12\nFONT_2=WenQuanYi Zen Hei\nFONT_SIZE_2=12\n\n"
        "[Mouse_List]\nCount=55\n";
    for (int i = 0; i < 55; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "PRODUCT_NAME_" + n + "=PRODUCT " + n + "\nVID_" + n + "=" +
                QByteArray::number(4000 + i) + "\nPID_" + n + "=" + QByteArray::number(8000 + i) +
                "\nMOUSE_PIC_" + n + "=mouse/PRODUCT " + n + ".png\nLOGO_PIC_" + n +
                "=logo/PRODUCT " + n + ".png\n";
    }
    return text;
}

void BM_readRootConfigSizedFile(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const QString path = rootConfigPath();
    QDir().mkpath(settingsRootPath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rootConfigText()) < 0) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    for (auto _ : state) {
        const settings_ini::SettingsFile read(path, rootConfigValueKind);
        const QStringList keys = read.settings().allKeys();
        for (const QString& key : keys)
            benchmark::DoNotOptimize(read.settings().value(key));
    }
    state.SetLabel(QByteArray::number(file.size()).toStdString() + " bytes");
}
BENCHMARK(BM_readRootConfigSizedFile)->Unit(benchmark::kMicrosecond);

void BM_temporaryCopyOfARead(benchmark::State& state) {
    const QByteArray text = rootConfigText();
    for (auto _ : state) {
        QTemporaryFile copy;
        if (copy.open())
            copy.write(text);
        copy.close();
        benchmark::DoNotOptimize(copy.fileName());
    }
}
BENCHMARK(BM_temporaryCopyOfARead)->Unit(benchmark::kMicrosecond);

// The five profile files of saveAllSettings, side by side as saveProfiles writes them and in
// turn: the threads stay only while the first is the faster.
std::vector<std::pair<const MouseProfile*, QString>> profileFiles(const MouseSettings& settings) {
    std::vector<std::pair<const MouseProfile*, QString>> files;
    const ProductFolder folder = currentProductFolder();
    for (int n = 0; n < kProfileCount; ++n)
        files.emplace_back(&settings.profiles[size_t(n)],
                           profileFilePath(folder, settings.profileNames[size_t(n)]));
    return files;
}

void BM_saveProfilesSideBySide(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);
    const auto files = profileFiles(settings);
    for (auto _ : state)
        saveProfiles(files);
}
BENCHMARK(BM_saveProfilesSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_saveProfilesInTurn(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);
    const auto files = profileFiles(settings);
    for (auto _ : state)
        for (const auto& [profile, path] : files)
            saveProfile(*profile, path);
}
BENCHMARK(BM_saveProfilesInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

// Alternates two values so that every write changes the file.
void BM_saveProfileLedMode(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);
    int i = 0;
    for (auto _ : state) {
        ++i;
        saveProfileLedMode(settings.profileNames[1], 1, 6, QColor(i & 0xFF, 2, 3), 0, 255, 255,
                           1 + i % 3, 1 + i % 8);
    }
    MouseProfile saved;
    loadProfileFile(&saved, settings.profileNames[1]);
    if (saved.LedMode != 6 || saved.LED_MODE[6].bright != 1 + i % 3)
        state.SkipWithError("the file does not hold the last lighting");
}
BENCHMARK(BM_saveProfileLedMode)->Unit(benchmark::kMillisecond);

void BM_saveProfileDpiStage(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);
    int i = 0;
    for (auto _ : state)
        saveProfileDpiStage(settings.profileNames[2], ++i % 5);
    MouseProfile saved;
    loadProfileFile(&saved, settings.profileNames[2]);
    if (saved.dpi != i % 5)
        state.SkipWithError("the file does not hold the last stage");
}
BENCHMARK(BM_saveProfileDpiStage)->Unit(benchmark::kMillisecond);

void BM_saveLedModeThroughQSettings(benchmark::State& state) {
    zarvex::test::TempEnvironment environment;
    const MouseSettings settings = benchmarkSettings();
    saveAllSettings(settings);
    const QString path = profileFilePath(settings.profileNames[1]);
    int i = 0;
    for (auto _ : state) {
        LedModeInfo led = settings.profiles[1].LED_MODE[6];
        led.bright = 1 + ++i % 3;
        saveLedModeSettings(path, 6, led);
    }
}
BENCHMARK(BM_saveLedModeThroughQSettings)->Unit(benchmark::kMillisecond);

}  // namespace
