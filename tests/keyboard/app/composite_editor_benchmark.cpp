// The key editor over the generated skin, in the main dialog with the simulated keyboard: a
// page switch (goal: under 16 ms), an opening after the first, from the click until the
// editor's loop runs (goal: under 50 ms), and a macro of 4000 events shown in the event list
// (goal: under 250 ms); a recorded event in its row (goal: under 1 ms). On a key whose macro
// holds 4000 events: an opening after the first, from the click until the editor and the rows
// of its event list are painted, and the closing, from the click on Cancel until the editor is
// gone (goal: under 25 ms each).
#include "keyboard/app/composite_editor.h"
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/keyboard/app/attach_wait.h"
#include "tests/support/keyboard/injected_keys.h"
#include "tests/support/temp_environment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <mutex>

namespace {

struct Prepared {
    zarvex::test::TempEnvironment home;
    SimHidBus bus;
    Prepared() {
        const QString from = QStringLiteral(KLAVION_DIR "/");
        const QString to = QDir::homePath() + QStringLiteral("/klavion/");
        QDir().mkpath(to + QStringLiteral("Skins"));
        for (const QString& name : QDir(from + QStringLiteral("Skins")).entryList(QDir::Files))
            QFile::copy(from + QStringLiteral("Skins/") + name,
                        to + QStringLiteral("Skins/") + name);
        QFile::copy(from + QStringLiteral("Lang0416.ini"), to + QStringLiteral("Lang0416.ini"));
        InitProgramPaths((to + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-composite-editor-benchmark";
        UseTestEvents();
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);
    }
    ~Prepared() { HidSetBackend(nullptr); }
};

Prepared& PreparedRun() {
    static Prepared prepared;
    return prepared;
}

// The key whose editor the benchmarks open: the first key button.
UINT KeyId() {
    return g_keyButtons[0].controlId;
}

void SetKeyRecord(const KeyAssignment& r) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    if (g_profile.image)
        g_profile.image->records[static_cast<size_t>(KeyCodeToIndex(g_keyButtons[0].code))] = r;
}

// Runs the main dialog with the keyboard attached (profile 0 current) and step inside it.
void RunAttached(benchmark::State& state, const std::function<void(CKelvrinDlg&)>& step) {
    Prepared& prepared = PreparedRun();
    auto keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
    keyboard->Firmware().SetCurrentProfile(0);
    AppGlobals::bNoAutoOpen.store(0);
    keyboard->PlugInto(prepared.bus);
    QTimer::singleShot(0, [&] {
        CKelvrinDlg& dlg = *AppGlobals::pMainDlg.load();
        const HWND hwnd = AppGlobals::hMainWnd.load();
        const char* missing = WaitAttachedAndShown(hwnd);
        if (missing)
            state.SkipWithError(missing);
        else
            step(dlg);
        keyboard->Unplug();
        SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
    });
    RunMainDialog();
    AppGlobals::bKeyboardAttached.store(0);
}

// Opens the key's editor; inside runs in its loop, then the editor is cancelled.
void WithEditor(CKelvrinDlg& dlg, const std::function<void(Kelvrin_DlgComposite&)>& inside) {
    Kelvrin_DlgComposite& editor = dlg.CompositeEditor();
    QTimer::singleShot(0, [&] {
        inside(editor);
        editor.CloseIfOpen();
    });
    dlg.OnKeyButton(KeyId());
}

void BM_CompositePageSwitch(benchmark::State& state) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        SetKeyRecord(KeyAssignment{ASSIGN_MEDIA, 0, 1, 0, 0});
        WithEditor(dlg, [&](Kelvrin_DlgComposite& e) {
            bool media = true;
            for (auto _ : state) {
                // Between the two list pages: both hide and show their controls.
                if (media)
                    e.OnPageFunction();
                else
                    e.OnPageMedia();
                media = !media;
                QCoreApplication::processEvents();
            }
        });
    });
}
BENCHMARK(BM_CompositePageSwitch)->Unit(benchmark::kMillisecond);

void BM_CompositeLaterOpening(benchmark::State& state) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        SetKeyRecord(KeyAssignment{ASSIGN_FUNCTION, 0, 2, 0, 0});
        WithEditor(dlg, [](Kelvrin_DlgComposite&) {});  // the first loads the pictures
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            Kelvrin_DlgComposite& editor = dlg.CompositeEditor();
            QTimer::singleShot(0, [&] {
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                state.SetIterationTime(took.count());
                editor.CloseIfOpen();
            });
            dlg.OnKeyButton(KeyId());
            // The closed editor's widgets go before the next click, as in the program.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}
BENCHMARK(BM_CompositeLaterOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

// The live profile's one macro, of 4000 events, played by the benchmarks' key.
void SetFullMacroOnKey() {
    {
        MacroRecord m{};
        std::u16string(u"full").copy(m.name, 4);
        m.id = 1;
        m.loopCount = 1;
        m.eventCount = kMacroEventCapacity;
        for (int i = 0; i < kMacroEventCapacity; ++i)
            m.events[i] = MacroKeyEvent{static_cast<uint32_t>(i % 100), g_keyList[i % 106],
                                        static_cast<uint16_t>(i % 2)};
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.macros = {m};
    }
    SetKeyRecord(KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
}

void BM_CompositeShowFullMacro(benchmark::State& state) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        SetFullMacroOnKey();
        WithEditor(dlg, [&](Kelvrin_DlgComposite& e) {
            if (e.EventList().GetItemCount() != kMacroEventCapacity) {
                state.SkipWithError("the macro's events were not shown");
                return;
            }
            for (auto _ : state)
                e.ShowMacroEvents(FALSE);
        });
    });
}
BENCHMARK(BM_CompositeShowFullMacro)->Unit(benchmark::kMillisecond);

// Notes when a window and the rows of a list in it have been painted.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void Watch(QWidget* window, QWidget* rows) {
        window_ = window;
        rows_ = rows;
        windowPainted_ = rowsPainted_ = false;
    }
    bool BothPainted() const { return windowPainted_ && rowsPainted_; }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            windowPainted_ = windowPainted_ || o == window_;
            rowsPainted_ = rowsPainted_ || o == rows_;
        }
        return false;
    }

private:
    QObject* window_ = nullptr;
    QObject* rows_ = nullptr;
    bool windowPainted_ = false;
    bool rowsPainted_ = false;
};

// The widget that the event list's rows are painted in.
QWidget* EventRows(Kelvrin_DlgComposite& editor) {
    QWidget* list = WidgetOf(editor.EventList().GetSafeHwnd());
    auto* view = list ? qobject_cast<QAbstractItemView*>(list) : nullptr;
    if (!view && list)
        view = list->findChild<QAbstractItemView*>();
    return view ? view->viewport() : nullptr;
}

// Handles events as they come (no polling pause that the paints would wait for) until both
// paints happened or the benchmark's TIMEOUT is near.
bool WaitForPaints(const PaintWatch& paints) {
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { late = true; });
    deadline.start(zarvex::test::MsBeforeTimeout(zarvex::test::kBenchmarkTimeout));
    while (!paints.BothPainted() && !late)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return paints.BothPainted();
}

// The editor opened again on the key with the 4000-event macro, until it and its rows are
// painted, then closed by a click on Cancel, until the editor is gone. Times the opening or
// the closing.
void ReopenAndCloseFullMacro(benchmark::State& state, bool timeOpening) {
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        SetFullMacroOnKey();
        WithEditor(dlg, [](Kelvrin_DlgComposite&) {});  // the first loads the pictures
        PaintWatch paints;
        for (auto _ : state) {
            Kelvrin_DlgComposite& editor = dlg.CompositeEditor();
            const auto clicked = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point cancelled;
            bool shown = false;
            QTimer::singleShot(0, [&] {
                paints.Watch(WidgetOf(editor.GetSafeHwnd()), EventRows(editor));
                shown = editor.EventList().GetItemCount() == kMacroEventCapacity &&
                        WaitForPaints(paints);
                if (timeOpening) {
                    const std::chrono::duration<double> took =
                        std::chrono::steady_clock::now() - clicked;
                    state.SetIterationTime(took.count());
                }
                cancelled = std::chrono::steady_clock::now();
                SendMessage(editor.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            dlg.OnKeyButton(KeyId());
            // The editor's widgets go as they go once the click's handling is over.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!timeOpening) {
                const std::chrono::duration<double> took =
                    std::chrono::steady_clock::now() - cancelled;
                state.SetIterationTime(took.count());
            }
            if (!shown) {
                state.SkipWithError("the editor or its 4000 rows were not painted");
                break;
            }
            if (Kelvrin_DlgComposite::OpenCount() != 0 || editor.IsWindow()) {
                state.SkipWithError("Cancel did not close the editor");
                break;
            }
        }
    });
}

void BM_CompositeReopenFullMacro(benchmark::State& state) {
    ReopenAndCloseFullMacro(state, true);
}
BENCHMARK(BM_CompositeReopenFullMacro)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CompositeCloseFullMacro(benchmark::State& state) {
    ReopenAndCloseFullMacro(state, false);
}
BENCHMARK(BM_CompositeCloseFullMacro)->UseManualTime()->Unit(benchmark::kMillisecond);

// Recording through the hook path: one key stroke into the thread hook chain until its row is
// in the list (goal: under 1 ms), into an empty macro (4000 strokes) and with 3999 rows
// present (the new row is taken out again between the strokes).
void BM_CompositeRecordedEventRow(benchmark::State& state) {
    const int present = static_cast<int>(state.range(0));
    RunAttached(state, [&](CKelvrinDlg& dlg) {
        {
            MacroRecord m{};
            std::u16string(u"recorded").copy(m.name, 8);
            m.id = 1;
            m.loopCount = 1;
            m.eventCount = static_cast<uint16_t>(present);
            for (int i = 0; i < present; ++i)
                m.events[i] = MacroKeyEvent{10, g_keyList[i % 106], static_cast<uint16_t>(i % 2)};
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.macros = {m};
        }
        SetKeyRecord(KeyAssignment{ASSIGN_MACRO, 1, 1, 0, 0});
        WithEditor(dlg, [&](Kelvrin_DlgComposite& e) {
            CReportCtrl& list = e.EventList();
            e.OnRecord();
            if (list.GetItemCount() != present || !e.IsRecording()) {
                state.SkipWithError("the macro was not shown or recording did not start");
                return;
            }
            constexpr unsigned kXA = 38;
            bool down = true;
            for (auto _ : state) {
                const int before = list.GetItemCount();
                InjectHookRecord(kXA, down);
                if (list.GetItemCount() != before + 1) {
                    state.SkipWithError("the stroke made no row");
                    break;
                }
                down = !down;
                if (present > 0) {
                    state.PauseTiming();
                    e.OnDeleteEvent();
                    state.ResumeTiming();
                }
            }
            e.OnRecord();
        });
    });
}
BENCHMARK(BM_CompositeRecordedEventRow)
    ->Arg(0)
    ->Iterations(kMacroEventCapacity)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompositeRecordedEventRow)
    ->Arg(kMacroEventCapacity - 1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
