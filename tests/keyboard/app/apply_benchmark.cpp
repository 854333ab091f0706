// One whole Apply with changes (every key of the profile assigned, macros filling most of the
// keyboard's macro space) against the simulated keyboard answering each report after 2 ms, as a
// real exchange takes, and in the same run the exchanges of that Apply alone: its logged batch
// replayed through the device commands. Goal: the program's own cost above the exchanges stays
// under 15 % of their time (counter "overhead_pct"). And Apply clicks on the same profile, each
// with one key changed, from the click to the first report the keyboard receives, with the
// profile file saved on the disk of the test's HOME: goal, under 30 ms at the 95th percentile
// of the clicks (counter "first_report_p95_ms").
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/app/key_table.h"
#include "keyboard/app/main_dialog_template.h"
#include "keyboard/device/command_protocol.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/macro_image.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/keyboard/app/attach_wait.h"
#include "tests/support/temp_environment.h"

#include <QDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Prepared {
    zarvex::test::TempEnvironment home;
    SimHidBus bus;
    std::shared_ptr<sim::SimKeyboard> keyboard;
    Prepared() {
        const QString program = QDir::homePath() + QStringLiteral("/klavion/");
        WriteOnePictureSkin(program);
        InitProgramPaths((program + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-apply-benchmark";
        UseTestEvents();
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);
        keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
        keyboard->PlugInto(bus);
    }
    ~Prepared() {
        keyboard->Unplug();
        HidSetBackend(nullptr);
    }
};

constexpr int kMacros = 9;

// Every G key plays a macro and every key sends another key; the macros, named, take up to
// nine tenths of the macro space.
void FillLiveProfile(int profile, size_t macroSpace) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    KeyAssignment* layer = &g_profile.image->records[static_cast<size_t>(profile) * 512];
    g_profile.macros.clear();
    for (int id = 1; id <= kMacros; ++id) {
        MacroRecord m{};
        m.id = static_cast<uint16_t>(id);
        m.loopCount = 1;
        m.name[0] = u'M';
        m.name[1] = static_cast<char16_t>(u'0' + id);
        g_profile.macros.push_back(m);
    }
    for (size_t n = 0;; ++n) {
        MacroRecord& m = g_profile.macros[n % kMacros];
        m.events[m.eventCount] =
            MacroKeyEvent{30, g_keyList[n % kKeyListCount], static_cast<uint16_t>(n % 2)};
        ++m.eventCount;
        if (MacroImageSize(g_profile.macros, true) > macroSpace * 9 / 10) {
            --m.eventCount;
            break;
        }
    }
    for (int n = 0; n < kGKeyCount; ++n) {
        KeyAssignment& r = layer[GKeyRecordIndex(n)];
        r = KeyAssignment{};
        r.kind = ASSIGN_MACRO;
        r.value = static_cast<uint32_t>(n % kMacros + 1);
    }
    for (int i = 0; i < kKeyListCount; ++i) {
        KeyAssignment& r = layer[KeyCodeToIndex(g_keyList[i])];
        r = KeyAssignment{};
        r.kind = ASSIGN_KEY;
        r.value = g_keyList[(i + 1) % kKeyListCount];
    }
}

// The logged exchanges again, each through its device command: begin and end as the program
// sends them (the end with its pause), every other report as it was written.
double ReplaySeconds(const std::vector<sim::ExchangeRecord>& batch) {
    const auto start = Clock::now();
    for (const sim::ExchangeRecord& e : batch) {
        if (e.command == sim::FW_BEGIN) {
            DeviceBeginConfig();
        } else if (e.command == sim::FW_END) {
            DeviceEndConfig();
        } else {
            uint8_t reply[COMMAND_REPORT_SIZE] = {};
            size_t count = 0;
            DeviceTransact(e.report.data(), e.report.size(), reply, sizeof reply, &count);
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Prepared& PreparedRun() {
    static Prepared prepared;
    return prepared;
}

// Waits for the dialog of hwnd to be attached and shown, then fills the live profile and makes
// the keyboard reply 2 ms late. The live profile, or -1 with the run skipped when the dialog
// did not come.
int ReadyForApplies(benchmark::State& state, sim::KeyboardFirmware& firmware, HWND hwnd) {
    if (const char* missing = WaitAttachedAndShown(hwnd)) {
        state.SkipWithError(missing);
        for (auto _ : state) {
        }
        return -1;
    }
    const int profile = firmware.CurrentProfile();
    FillLiveProfile(profile, firmware.MacroAreaSize());
    firmware.SetReplyLatency(std::chrono::milliseconds(2));
    return profile;
}

void BM_ApplyWithChangesAgainstTheExchangesAlone(benchmark::State& state) {
    Prepared& prepared = PreparedRun();
    sim::KeyboardFirmware& firmware = prepared.keyboard->Firmware();
    QTimer::singleShot(0, [&] {
        CKelvrinDlg& dlg = *AppGlobals::pMainDlg.load();
        if (ReadyForApplies(state, firmware, AppGlobals::hMainWnd.load()) >= 0) {
            double applySeconds = 0;
            double replaySeconds = 0;
            size_t reports = 0;
            for (auto _ : state) {
                dlg.SetDirty(TRUE);
                const uint64_t mark = firmware.ExchangeCount();
                const auto start = Clock::now();
                const BOOL applied = dlg.OnApply();
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                if (!applied) {
                    state.SkipWithError("Apply failed");
                    break;
                }
                const std::vector<sim::ExchangeRecord> batch = firmware.ExchangesSince(mark);
                applySeconds += seconds;
                replaySeconds += ReplaySeconds(batch);
                reports = batch.size();
                state.SetIterationTime(seconds);
            }
            firmware.SetReplyLatency(std::chrono::milliseconds(0));
            if (replaySeconds > 0) {
                state.counters["reports"] = static_cast<double>(reports);
                state.counters["exchanges_ms"] = replaySeconds * 1000 / state.iterations();
                state.counters["overhead_pct"] =
                    (applySeconds - replaySeconds) / replaySeconds * 100;
            }
        }
        SendMessage(AppGlobals::hMainWnd.load(), WM_MAIN_KILL, MAIN_TAG_KILL, 0);
    });
    RunMainDialog();
}
BENCHMARK(BM_ApplyWithChangesAgainstTheExchangesAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);  // one dialog per run: the function is called once

// The time from start to the first report of the batch (the monitor's presence probes left
// out); a negative time when the batch has none.
double FirstReportSeconds(const std::vector<sim::ExchangeRecord>& batch, Clock::time_point start) {
    for (const sim::ExchangeRecord& e : batch)
        if (e.command != sim::FW_READ_SETTINGS)
            return std::chrono::duration<double>(e.time - start).count();
    return -1;
}

void BM_ApplyClickToFirstReport(benchmark::State& state) {
    Prepared& prepared = PreparedRun();
    // A keyboard of its own, attached to this run's dialog as to a program's start.
    prepared.keyboard->Unplug();
    AppGlobals::bKeyboardAttached.store(0);
    AppGlobals::bNoAutoOpen.store(0);
    prepared.keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    prepared.keyboard->PlugInto(prepared.bus);
    sim::KeyboardFirmware& firmware = prepared.keyboard->Firmware();
    QTimer::singleShot(0, [&] {
        CKelvrinDlg& dlg = *AppGlobals::pMainDlg.load();
        const HWND hwnd = AppGlobals::hMainWnd.load();
        if (const int profile = ReadyForApplies(state, firmware, hwnd); profile >= 0) {
            CWnd* apply = dlg.GetDlgItem(IDC_APPLY);
            std::vector<double> firsts;
            uint16_t value = 0;
            for (auto _ : state) {
                {
                    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
                    g_profile.image
                        ->records[static_cast<size_t>(profile) * 512 + KeyCodeToIndex(g_keyList[0])]
                        .value = g_keyList[1 + value++ % 2];
                }
                dlg.SetDirty(TRUE);
                const uint64_t mark = firmware.ExchangeCount();
                const auto start = Clock::now();
                SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                            reinterpret_cast<LPARAM>(apply ? apply->GetSafeHwnd() : nullptr));
                const double first = FirstReportSeconds(firmware.ExchangesSince(mark), start);
                if (dlg.IsDirty() || first < 0) {
                    state.SkipWithError("Apply failed or sent nothing");
                    break;
                }
                firsts.push_back(first);
                state.SetIterationTime(first);
            }
            firmware.SetReplyLatency(std::chrono::milliseconds(0));
            if (!firsts.empty()) {
                std::sort(firsts.begin(), firsts.end());
                const size_t p95 = (firsts.size() * 95 + 99) / 100 - 1;
                state.counters["first_report_p95_ms"] = firsts[p95] * 1000;
                state.counters["first_report_max_ms"] = firsts.back() * 1000;
            }
        }
        SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
    });
    RunMainDialog();
}
BENCHMARK(BM_ApplyClickToFirstReport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);  // one dialog per run: the function is called once

}  // namespace
