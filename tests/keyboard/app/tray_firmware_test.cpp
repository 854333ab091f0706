// The main dialog's tray icon and menus, the window-show command, and the firmware check that
// follows every open request, in process over the simulated keyboard.
#include "keyboard/app/about_dialog.h"
#include "keyboard/app/firmware_prompt.h"
#include "keyboard/app/program_resources.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/language_texts.h"
#include "tests/keyboard/app/main_dialog_fixture.h"
#include "tests/support/keyboard/recording_tray_service.h"
#include "tests/support/keyboard/scripted_message_box_service.h"
#include "tests/support/keyboard/scripted_popup_menu_service.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The tray double, also keeping which icon every change showed, in order.
class IconRecordingTray : public RecordingTrayService {
public:
    BOOL Notify(DWORD message, const NOTIFYICONDATAW& data) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (message == NIM_MODIFY && (data.uFlags & NIF_ICON))
                shown_.push_back(data.hIcon);
        }
        return RecordingTrayService::Notify(message, data);
    }
    std::vector<HICON> Shown() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }
    void ClearShown() {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<HICON> shown_;
};

class TrayAndFirmware : public MainDialog {
protected:
    void SetUp() override {
        MainDialog::SetUp();
        previousTray_ = SetTrayService(&tray);
        previousBoxes_ = SetMessageBoxService(&boxes);
        previousMenus_ = SetPopupMenuService(&menus);
        AppGlobals::bKeyboardAttached.store(FALSE);
    }
    void TearDown() override {
        SetPopupMenuService(previousMenus_);
        SetMessageBoxService(previousBoxes_);
        SetTrayService(previousTray_);
        MainDialog::TearDown();
    }

    // Starts with "/Start", so that the attach opens nothing by itself.
    void StartInTray() { SetWideArgumentsForTesting({u"klavion", u"/Start"}); }
    static bool WaitForAttach() {
        return PumpUntil([] { return AppGlobals::bKeyboardAttached.load() != FALSE; });
    }

    QString UpdaterLog() const { return program + QStringLiteral("Help/updater.log"); }
    // A recording updater under the updater's name in Help/: one line of arguments a start.
    void InstallRecordingUpdater() {
        QDir().mkpath(program + QStringLiteral("Help"));
        QFile::remove(UpdaterLog());
        QFile f(program + QStringLiteral("Help/") + QString::fromStdU16String(kUpdaterFileName));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> "
                               "'%1'\necho >> '%1'\n")
                    .arg(UpdaterLog())
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString ReadUpdaterLog() const {
        QFile f(UpdaterLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    IconRecordingTray tray;
    ScriptedMessageBoxService boxes;
    ScriptedPopupMenuService menus;

private:
    TrayService* previousTray_ = nullptr;
    MessageBoxService* previousBoxes_ = nullptr;
    PopupMenuService* previousMenus_ = nullptr;
};

bool IsActiveWindow(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    return widget && widget->isActiveWindow();
}

}  // namespace

TEST_F(TrayAndFirmware, TheTrayIconFollowsItsModesAndAChangeToTheIconShownCallsNoTray) {
    HWND mainWindow = nullptr;
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        mainWindow = hwnd;
        ASSERT_TRUE(tray.Has(hwnd, TRAY_ICON_ID));
        const RecordingTrayService::Icon added = tray.Get(hwnd, TRAY_ICON_ID);
        EXPECT_EQ(added.callback, WM_TRAY_CALLBACK);
        ASSERT_NE(LoadIcon(IDI_PROGRAM), nullptr);
        EXPECT_EQ(added.icon, LoadIcon(IDI_PROGRAM));
        EXPECT_EQ(added.tip, u"Keyboard settings");
        EXPECT_EQ(dlg.GetIcon(TRUE), LoadIcon(IDI_PROGRAM));
        EXPECT_EQ(dlg.CurrentTrayIconId(), IDI_PROGRAM);

        struct Step {
            int mode;
            UINT id;
            UINT shown;   // the current icon afterwards
            UINT normal;  // the remembered normal icon afterwards
            bool trayCall;
        };
        const Step steps[] = {
            {1, 0, 142, 128, true},     // the status icon
            {0, 0, 128, 128, true},     // back to the icon last set with mode 0: 128 at start
            {0, 141, 141, 141, true},   // remembered
            {0, 141, 141, 141, false},  // already shown
            {1, 0, 142, 141, true},     {1, 0, 142, 141, false},
            {0, 0, 141, 141, true},     // the remembered 141
            {2, 128, 141, 141, false},  // other modes do nothing
            {-1, 142, 141, 141, false},
        };
        for (const Step& s : steps) {
            tray.ClearShown();
            dlg.UpdateTrayIcon(s.mode, s.id);
            const std::vector<HICON> shown = tray.Shown();
            EXPECT_EQ(dlg.CurrentTrayIconId(), s.shown) << s.mode << "," << s.id;
            EXPECT_EQ(dlg.NormalTrayIconId(), s.normal) << s.mode << "," << s.id;
            ASSERT_EQ(shown.size(), s.trayCall ? 1u : 0u) << s.mode << "," << s.id;
            if (s.trayCall) {
                EXPECT_EQ(shown[0], LoadIcon(s.shown));
            }
            EXPECT_EQ(tray.Get(hwnd, TRAY_ICON_ID).icon, LoadIcon(s.shown));
        }

        // From a device thread, through the port: carried out on this thread, in order.
        tray.ClearShown();
        std::thread device([&dlg] {
            MainWindowPort& port = dlg.MainPort();
            port.UpdateTrayIcon(FALSE, 128);
            port.UpdateTrayIcon(TRUE, 0);
            port.UpdateTrayIcon(FALSE, 0);
            port.UpdateTrayIcon(FALSE, 141);
            port.UpdateTrayIcon(TRUE, 0);
        });
        EXPECT_TRUE(PumpUntil([&] { return tray.Shown().size() == 5; }));
        device.join();
        EXPECT_EQ(tray.Shown(), (std::vector<HICON>{LoadIcon(128), LoadIcon(142), LoadIcon(128),
                                                    LoadIcon(141), LoadIcon(142)}));
        Kill(hwnd);
    });
    EXPECT_FALSE(tray.Has(mainWindow, TRAY_ICON_ID)) << "the exit path removes the tray icon";
}

// The window manager's close and the minimise button put the window away: into the tray while
// its icon is shown; without a tray host (no icon) minimised, with its taskbar entry.
TEST_F(TrayAndFirmware, WithoutATrayIconCloseAndMinimiseIconifyInsteadOfHiding) {
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "tray host" : "no tray host");
        tray.SetHostPresent(host);
        StartInTray();
        Run([&](CKelvrinDlg& dlg, HWND hwnd) {
            EXPECT_EQ(dlg.TrayIcon().IsShown(), host ? TRUE : FALSE);
            const auto show = [&] {
                ShowWindow(hwnd, SW_SHOWNORMAL);
                ASSERT_TRUE(IsWindowVisible(hwnd));
                ASSERT_FALSE(dlg.IsIconic());
            };
            show();
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            EXPECT_EQ(IsWindowVisible(hwnd), host ? FALSE : TRUE) << "close";
            EXPECT_EQ(dlg.IsIconic(), host ? FALSE : TRUE) << "close";
            if (!host) {
                EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOOLWINDOW) << "no taskbar entry";
            }
            show();
            CWnd* minimise = dlg.GetDlgItem(IDC_MINIMIZE);
            ASSERT_NE(minimise, nullptr);
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_MINIMIZE, BN_CLICKED),
                        reinterpret_cast<LPARAM>(minimise->GetSafeHwnd()));
            EXPECT_TRUE(PumpUntil([&] { return dlg.IsIconic() || !IsWindowVisible(hwnd); }));
            if (!host) {
                EXPECT_TRUE(IsWindowVisible(hwnd)) << "minimise";
                EXPECT_TRUE(dlg.IsIconic()) << "minimise";
                EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOOLWINDOW) << "no taskbar entry";
            }
            Kill(hwnd);
        });
    }
}

TEST_F(TrayAndFirmware, ADoubleClickWithoutAKeyboardShowsTheNoKeyboardBoxOnly) {
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        ASSERT_TRUE(tray.Click(hwnd, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
        ASSERT_TRUE(PumpUntil([&] { return boxes.Calls().size() == 1; }));
        const ScriptedMessageBoxService::Call box = boxes.Calls()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, u"No keyboard is attached");
        EXPECT_EQ(box.caption, u"");
        EXPECT_EQ(box.type, MB_OK);
        PumpUntil([] { return false; }, 100);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOOLWINDOW);
        Kill(hwnd);
    });
}

// The monitor can find the keyboard while the dialog is still being made; the window the
// attach opens stays open however early that is. Several starts, each a new race.
TEST_F(TrayAndFirmware, AKeyboardFoundAtTheStartOpensTheWindowThatThenStaysOpen) {
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        Plug();
        AppGlobals::bNoAutoOpen.store(FALSE);
        Run([&](CKelvrinDlg&, HWND hwnd) {
            EXPECT_TRUE(PumpUntil([&] {
                return AppGlobals::bKeyboardAttached.load() != FALSE && IsWindowVisible(hwnd);
            })) << "the attach's open never showed the window";
            PumpFor(200);
            EXPECT_TRUE(IsWindowVisible(hwnd)) << "the start hid the opened window again";
            Kill(hwnd);
        });
        keyboard->Unplug();
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(TrayAndFirmware, TrayAndMenuButtonCommandsShowTheWindowOpenOneAboutBoxAndExit) {
    Plug();
    StartInTray();
    CAboutDlg& about = ProgramAboutBox();
    const intptr_t result = Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        ASSERT_TRUE(WaitForAttach());
        PumpUntil([] { return false; }, 100);
        EXPECT_FALSE(IsWindowVisible(hwnd)) << "/Start: the attach opens nothing";

        // A double click shows the window with a taskbar entry, active.
        ASSERT_TRUE(tray.Click(hwnd, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd) && IsActiveWindow(hwnd); }));
        const DWORD exStyle = dlg.GetExStyle();
        EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
        EXPECT_FALSE(exStyle & WS_EX_TOOLWINDOW);
        EXPECT_TRUE(boxes.Calls().empty());
        dlg.ShowWindow(SW_HIDE);

        // A right click: menu 140 with its resource texts, the first item the default one.
        menus.QueueChoice(ID_TRAY_ABOUT);
        ASSERT_TRUE(tray.Click(hwnd, TRAY_ICON_ID, WM_RBUTTONUP));
        ASSERT_TRUE(PumpUntil([&] { return about.IsWindow(); }));
        ASSERT_EQ(menus.Popups().size(), 1u);
        const ScriptedPopupMenuService::Popup& popup = menus.Popups()[0];
        EXPECT_EQ(popup.owner, hwnd);
        ASSERT_EQ(popup.items.size(), 3u);
        EXPECT_EQ(popup.items[0].id, ID_TRAY_OPEN);
        EXPECT_EQ(popup.items[0].text, u"打开(&O)");
        EXPECT_TRUE(popup.items[0].isDefault);
        EXPECT_EQ(popup.items[1].id, ID_TRAY_ABOUT);
        EXPECT_EQ(popup.items[1].text, u"关于(&A)");
        EXPECT_FALSE(popup.items[1].isDefault);
        EXPECT_EQ(popup.items[2].id, ID_TRAY_EXIT);
        EXPECT_EQ(popup.items[2].text, u"退出(&x)");
        EXPECT_FALSE(IsWindowVisible(hwnd)) << "About leaves the window as it is";

        // About again: still the one box.
        const HWND box = about.GetSafeHwnd();
        menus.QueueChoice(ID_TRAY_ABOUT);
        ASSERT_TRUE(tray.Click(hwnd, TRAY_ICON_ID, WM_RBUTTONUP));
        ASSERT_TRUE(PumpUntil([&] { return menus.Popups().size() == 2; }));
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(about.GetSafeHwnd(), box);

        // The menu button's popup: the two commands relabelled from the language file.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_MENU, BN_CLICKED), 0);
        ASSERT_EQ(menus.Popups().size(), 3u);
        const ScriptedPopupMenuService::Popup& button = menus.Popups()[2];
        EXPECT_EQ(button.owner, hwnd);
        ASSERT_EQ(button.items.size(), 2u);
        EXPECT_EQ(button.items[0].id, ID_MENU_RESTORE);
        EXPECT_EQ(button.items[0].text, u"Restore");
        EXPECT_EQ(button.items[1].id, ID_MENU_BACKUP);
        EXPECT_EQ(button.items[1].text, u"Back up");

        // Exit from the tray menu runs the exit path.
        menus.QueueChoice(ID_TRAY_EXIT);
        ASSERT_TRUE(tray.Click(hwnd, TRAY_ICON_ID, WM_RBUTTONUP));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(about.IsWindow()) << "the exit path closes the About box";
    EXPECT_FALSE(IsNamedEventOpen(1));
}

TEST(FirmwareNeedsUpdate, OnlyTheOneVariantWithAKnownVersionBelow108) {
    struct Case {
        uint16_t vendor, product, version;
        bool update;
    };
    const Case cases[] = {
        {0x0C45, 0x5004, 0x0107, true},  {0x0C45, 0x5004, 0x0001, true},
        {0x0C45, 0x5004, 0x0108, false}, {0x0C45, 0x5004, 0x0200, false},
        {0x0C45, 0x5004, 0x0000, false}, {0x320F, 0x5000, 0x0107, false},
        {0x0C45, 0x5000, 0x0107, false}, {0x320F, 0x5004, 0x0107, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareNeedsUpdate(c.vendor, c.product, c.version), c.update)
            << std::hex << c.vendor << ":" << c.product << " " << c.version;
}

TEST_F(TrayAndFirmware, AnOpenRequestChecksTheFirmwareOfTheSimulatedKeyboard) {
    struct Case {
        const char* name;
        sim::KeyboardVariant variant;
        uint16_t firmware;
        bool failRead;
        bool prompts;
    };
    const Case cases[] = {
        {"0x0107 on 0C45:5004", sim::KeyboardVariant::Pid5004, 0x0107, false, true},
        {"0x0108", sim::KeyboardVariant::Pid5004, 0x0108, false, false},
        {"version 0", sim::KeyboardVariant::Pid5004, 0x0000, false, false},
        {"a failed read", sim::KeyboardVariant::Pid5004, 0x0107, true, false},
        {"the 320F:5000 variant", sim::KeyboardVariant::Pid5000, 0x0107, false, false},
    };
    InstallRecordingUpdater();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(UpdaterLog());
        Plug(c.variant, c.firmware);
        StartInTray();
        ScriptedMessageBoxService answers;
        SetMessageBoxService(&answers);
        answers.QueueAnswer(IDOK);
        Run([&](CKelvrinDlg&, HWND hwnd) {
            ASSERT_TRUE(WaitForAttach());
            if (c.failRead)
                keyboard->Firmware().AnswerStatusFor(3, 0xFF);
            SendMessage(hwnd, WM_MAIN_OPEN, MAIN_TAG_OPEN, 0);
            EXPECT_TRUE(IsWindowVisible(hwnd)) << "the window shows before the check";
            const std::vector<ScriptedMessageBoxService::Call> calls = answers.Calls();
            ASSERT_EQ(calls.size(), c.prompts ? 1u : 0u);
            if (c.prompts) {
                EXPECT_EQ(calls[0].owner, nullptr);
                EXPECT_EQ(calls[0].text, u"Die aktuelle Version ist zu niedrig!");
                EXPECT_EQ(calls[0].caption, u"Aktualisierung der Version");
                EXPECT_EQ(calls[0].type, MB_OKCANCEL);
                // OK: the updater in Help/ runs with "Im Upgrade" and the program goes on.
                EXPECT_TRUE(PumpUntil([&] { return ReadUpdaterLog() == "[Im][Upgrade]\n"; }))
                    << ReadUpdaterLog().toStdString();
                EXPECT_TRUE(IsWindow(hwnd));
                // The tray's open command shows the window without a check.
                SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(ID_TRAY_OPEN, BN_CLICKED), 0);
                EXPECT_EQ(answers.Calls().size(), 1u);
            } else {
                PumpUntil([] { return false; }, 100);
                EXPECT_TRUE(ReadUpdaterLog().isEmpty());
            }
            Kill(hwnd);
        });
        SetMessageBoxService(&boxes);
        keyboard->Unplug();
    }
}

TEST_F(TrayAndFirmware, AnOpenRequestWithAnotherTagShowsNothingAndAsksTheKeyboardNothing) {
    Plug(sim::KeyboardVariant::Pid5004, 0x0107);
    StartInTray();
    Run([&](CKelvrinDlg&, HWND hwnd) {
        ASSERT_TRUE(WaitForAttach());
        PumpUntil([] { return false; }, 100);
        const uint64_t before = keyboard->Firmware().ExchangeCount();
        for (WPARAM tag : {WPARAM{0}, WPARAM{MAIN_TAG_KILL}, WPARAM{MAIN_TAG_OPEN + 1}})
            EXPECT_EQ(SendMessage(hwnd, WM_MAIN_OPEN, tag, 0), 0);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(keyboard->Firmware().ExchangeCount(), before);
        Kill(hwnd);
    });
}

namespace {

// At exit: whether both device threads were joined before exit-time destruction began.
void ReportJoinedThreadsAtExit() {
    if (IsDeviceMonitorRunning() || IsDeviceEventThreadRunning()) {
        std::fputs("device threads still running at exit\n", stderr);
        std::_Exit(3);
    }
    std::fputs("device threads joined\n", stderr);
}

}  // namespace

TEST_F(TrayAndFirmware, RefusingTheUpdateEndsTheProgramWithCodeZeroAfterTheThreadsWereJoined) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InstallRecordingUpdater();
    EXPECT_EXIT(
        {
            Plug(sim::KeyboardVariant::Pid5004, 0x0107);
            boxes.QueueAnswer(IDCANCEL);
            std::atexit(ReportJoinedThreadsAtExit);
            // Without "/Start" the first attach opens the window and so checks the firmware.
            Run([](CKelvrinDlg&, HWND) {});
            std::fputs("the dialog ended\n", stderr);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "device threads joined");
    EXPECT_TRUE(ReadUpdaterLog().isEmpty());
}
