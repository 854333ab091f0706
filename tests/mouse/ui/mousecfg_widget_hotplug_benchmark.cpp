// The main window's hot-plug work, offscreen against the simulated mouse:
// - a menu switch between two connected products (goal: under 150 ms), timed from the end of the
//   readers' stop to the readers' new start, with the 50 ms waits skipped (the pauser returns at
//   once); the whole switch with the stop is given as the counter "with_stop_ms";
// - the arrival and then the removal of a second mouse with a full table of 200 rows (goal: each
//   under 1 ms, timers aside), through the window's notification handler: the table, the count,
//   the current product read from the root Config.ini and the rebuilt detected-mouse menu. (The
//   file is written only when the current product changes: with its write and sync each event
//   took 9 to 17 ms.)
#include "mouse/device/device_table.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/program_entry.h"
#include "sim/mouse/murion_sim/table_row_mouse.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/mouse/window_doubles.h"
#include "tests/support/temp_environment.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QString kProgramFolder = QStringLiteral(MURION_DIR);

// Notes when the first pause of a switch came, and waits for none.
class FirstPauseClock : public Pauser {
public:
    void pause(int) override {
        if (!first)
            first = Clock::now();
    }
    std::optional<Clock::time_point> first;
};

// The main window with the named products plugged in at start, in a fresh user folder.
struct Window {
    explicit Window(const std::vector<std::string>& products) {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        installRootConfig(kProgramFolder);
        LoadMouseList();
        for (const std::string& name : products) {
            for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
                if (MouseDeviceTable.rows[i].PRODUCT_NAME == name)
                    mice.push_back(plugTableRow(MouseDeviceTable.rows[i]));
            }
        }
        MousecfgServices services;
        services.programFolder = kProgramFolder;
        services.trayIcon = [] { return std::make_unique<FakeTrayIcon>(true); };
        services.deviceNotifier = [this] {
            auto fake = std::make_unique<FakeHidNotifier>();
            notifier = fake.get();
            return fake;
        };
        window = std::make_unique<MousecfgWidget>(std::move(services), nullptr);
    }
    ~Window() {
        window.reset();
        simmouse::reset();
        LiveSettings = MouseSettings{};
    }
    QAction* entry(const QString& name) const {
        for (QAction* action : window->m_pMouseSelectMenu->actions()) {
            if (action->text() == name)
                return action;
        }
        return nullptr;
    }

    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    std::vector<std::shared_ptr<simmouse::Device>> mice;
    FakeHidNotifier* notifier = nullptr;
    std::unique_ptr<MousecfgWidget> window;
};

void BM_MenuSwitch(benchmark::State& state) {
    Window w({"X418", "6247 3325"});
    if (w.mice.size() != 2 || !w.entry("X418") || !w.entry("6247 3325")) {
        state.SkipWithError("the two products are not both connected");
        return;
    }
    FirstPauseClock pauses;
    Pauser* previous = setProtocolPauser(&pauses);
    bool toThree = true;
    double withStop = 0;
    for (auto _ : state) {
        pauses.first.reset();
        const Clock::time_point start = Clock::now();
        w.entry(toThree ? "6247 3325" : "X418")->trigger();
        const Clock::time_point end = Clock::now();
        toThree = !toThree;
        state.SetIterationTime(std::chrono::duration<double>(end - pauses.first.value()).count());
        withStop += std::chrono::duration<double, std::milli>(end - start).count();
    }
    setProtocolPauser(previous);
    state.counters["with_stop_ms"] = benchmark::Counter(withStop / double(state.iterations()));
    state.SetLabel("X418 and 6247 3325 in turn");
}
BENCHMARK(BM_MenuSwitch)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SecondMouseEventWithAFullTable(benchmark::State& state) {
    Window w({"X418"});
    if (w.mice.size() != 1) {
        state.SkipWithError("no X418 row in the device table");
        return;
    }
    // The table filled up to 200 rows, the last one the arriving mouse's.
    const std::uint32_t templateRows = MouseDeviceTable.count;
    for (std::uint32_t i = templateRows; i < kMaxDeviceRows; ++i) {
        MouseDeviceEntry& row = MouseDeviceTable.rows[i];
        row = MouseDeviceTable.rows[0];
        row.found0 = row.found1 = 0;
        row.path0.clear();
        row.path1.clear();
        row.PID = 0x3000 + i;
        row.PRODUCT_NAME = "PRODUCT " + std::to_string(i);
    }
    MouseDeviceTable.count = kMaxDeviceRows;
    const MouseDeviceEntry& last = MouseDeviceTable.rows[kMaxDeviceRows - 1];
    const bool arrival = state.range(0) == 1;
    const auto record = [&](bool second) {
        return HidCollectionRecord{
            "/dev/hidraw77",
            static_cast<std::uint16_t>(last.VID),
            static_cast<std::uint16_t>(last.PID),
            0x0100,
            static_cast<std::uint16_t>(second ? last.USAGEPAGE_1 : last.USAGEPAGE_0),
            static_cast<std::uint16_t>(second ? last.USAGE_1 : last.USAGE_0)};
    };
    for (auto _ : state) {
        // The first collection of the pair, untimed; the second completes or empties the row.
        state.PauseTiming();
        // The menus replaced on the way are deleted later, in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (arrival) {
            w.notifier->remove(record(true));
            w.notifier->remove(record(false));
            w.notifier->arrive(record(false));
        } else {
            w.notifier->arrive(record(false));
            w.notifier->arrive(record(true));
            w.notifier->remove(record(false));
        }
        state.ResumeTiming();
        if (arrival)
            w.notifier->arrive(record(true));
        else
            w.notifier->remove(record(true));
    }
    if (w.window->connectedMiceCount != (arrival ? 2 : 1))
        state.SkipWithError("the event did not reach the table");
    state.SetLabel(arrival ? "arrival completing a second mouse" : "removal of a second mouse");
}
BENCHMARK(BM_SecondMouseEventWithAFullTable)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
