// One DeviceTransact round trip through the HID layer against the simulated keyboard: the
// program's own cost per exchange (a real full-speed USB round trip takes about 2 ms).

#include "keyboard/device/command_protocol.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/hid_device.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/device/keyboard_variants.h"
#include "keyboard/platform/hid/hid.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

void BM_DeviceTransactRoundTrip(benchmark::State& state) {
    SimHidBus bus;
    ScopedHidBackend backend(&bus);
    auto keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    if (!keyboard->PlugInto(bus) ||
        !MatchKeyboardInterface(&g_cmdDevice, keyboard->CommandPath(), KB_CMD_USAGE_PAGE,
                                KB_CMD_USAGE, true, true)) {
        state.SkipWithError("no simulated keyboard");
        return;
    }
    g_bDeviceReady = 1;
    CommandReport report = BuildCommandReport(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0);
    uint8_t reply[COMMAND_REPORT_SIZE];
    size_t count = 0;
    for (auto _ : state) {
        if (DeviceTransact(report.bytes.data(), report.bytes.size(), reply, sizeof reply, &count) !=
            1) {
            state.SkipWithError("exchange failed");
            break;
        }
        // The bus log grows with every report; keep it from dominating a long run.
        if ((state.iterations() & 1023) == 0) {
            state.PauseTiming();
            bus.ClearLog();
            keyboard->Firmware().ClearLog();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(reply);
    }
    g_bDeviceReady = 0;
    g_cmdDevice.Close();
}
BENCHMARK(BM_DeviceTransactRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
