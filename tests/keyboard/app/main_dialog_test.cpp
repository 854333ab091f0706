// The main dialog in process: start, tagged messages, keys, timers, session changes and the
// exit path.
#include "keyboard/app/about_dialog.h"
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/session_state.h"
#include "keyboard/app/single_instance.h"
#include "keyboard/device/device_threads.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/named_mutex.h"
#include "keyboard/platform/window/edit.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/link_address.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/main_dialog_fixture.h"
#include "tests/support/keyboard/recording_desktop_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

TEST_F(MainDialog, StartsHiddenTaggedAndHoldingItsPiecesAndTheExitFreesThemAll) {
    bool checked = false;
    const intptr_t result = Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), MAIN_WINDOW_TAG);
        EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOOLWINDOW);
        EXPECT_EQ(g_linkUrl, u"https://example.org/");
        {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"))
                << "Qt's own texts are not in the program's language";
        }
        EXPECT_TRUE(IsNamedEventOpen(1) && IsNamedEventOpen(212));
        EXPECT_TRUE(SemaphoreExists(1) && SemaphoreExists(212));
        EXPECT_NE(AppGlobals::hMutex.load(), nullptr);
        EXPECT_TRUE(IsDeviceMonitorRunning() && IsDeviceEventThreadRunning());
        EXPECT_EQ(dlg.CurrentTrayIconId(), 128u);
        EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(1208)), nullptr) << "bound colour edit";
        EXPECT_FALSE(dlg.IsDirty());
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_NE(g_profile.image, nullptr) << "a blank live profile";
        }
        checked = true;
        Kill(hwnd);
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(IsNamedEventOpen(1) || IsNamedEventOpen(212));
    EXPECT_FALSE(SemaphoreExists(1) || SemaphoreExists(212));
    EXPECT_EQ(AppGlobals::hMutex.load(), nullptr);
    NamedMutex next;
    EXPECT_EQ(next.TryCreate(kInstanceMutexName), NamedMutexResult::Created);
    EXPECT_FALSE(IsDeviceMonitorRunning() || IsDeviceEventThreadRunning());
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    EXPECT_EQ(g_profile.image, nullptr);
}

TEST_F(MainDialog, WithoutALinkInTheSkinTheBuiltInAddressIsShownAndOpened) {
    QFile ini(program + QStringLiteral("Skins/Main.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[SCREEN]\nMain=main.bmp\nMask=mask.bmp\n");
    ini.close();
    RecordingDesktopOpener opener;
    CAboutDlg& about = ProgramAboutBox();
    bool checked = false;
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        EXPECT_EQ(g_linkUrl, kDefaultLinkUrl);
        EXPECT_EQ(dlg.FrameButton(IDC_LINK).GetTooltipText(), kDefaultLinkUrl);
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_LINK, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.FrameButton(IDC_LINK).GetSafeHwnd()));
        EXPECT_EQ(opener.Arguments(), std::vector<std::u16string>{kDefaultLinkUrl});
        SendMessage(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX_FIRST, 0);
        ASSERT_TRUE(about.IsWindow());
        EXPECT_EQ(about.GetLink().GetLinkAddress(), kDefaultLinkUrl);
        EXPECT_EQ(about.GetDlgItem(IDC_ABOUT_LINK)->GetWindowText(), kDefaultLinkUrl);
        checked = true;
        Kill(hwnd);
    });
    EXPECT_TRUE(checked);
}

TEST_F(MainDialog, AboutCommandsOpenOneBoxThatFollowsTheLanguageAndTheExitClosesIt) {
    CAboutDlg& about = ProgramAboutBox();
    bool checked = false;
    Run([&](CKelvrinDlg&, HWND hwnd) {
        SendMessage(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX_FIRST, 0);
        ASSERT_TRUE(about.IsWindow());
        const HWND box = about.GetSafeHwnd();
        EXPECT_TRUE(about.IsWindowVisible());
        SendMessage(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX_LAST, 0);
        EXPECT_EQ(about.GetSafeHwnd(), box) << "a second About command opens no second box";
        SendMessage(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX_LAST + 1, 0);
        EXPECT_EQ(about.GetSafeHwnd(), box);

        // The main dialog hands its language change on to the open box.
        about.GetDlgItem(IDOK)->SetWindowText(u"stale");
        SendMessage(hwnd, WM_MAIN_LANG, MAIN_TAG_LANG, 0);
        EXPECT_NE(about.GetDlgItem(IDOK)->GetWindowText(), u"stale");

        // Closing the sub-dialogs closes the box; it opens again afterwards.
        SendMessage(hwnd, WM_MAIN_CLOSEDLGS, 0, 0);
        EXPECT_FALSE(about.IsWindow());
        EXPECT_FALSE(about.IsShown());
        SendMessage(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX_FIRST + 5, 0);
        ASSERT_TRUE(about.IsWindow());
        checked = true;
        Kill(hwnd);
    });
    ASSERT_TRUE(checked);
    EXPECT_FALSE(about.IsWindow()) << "an exit with the About box open closes it";
    EXPECT_FALSE(about.IsShown());
}

TEST_F(MainDialog, MessagesWithAWrongTagDoNothingAndNoKeyOrCloseEndsTheDialog) {
    bool checked = false;
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        dlg.ShowWindow(SW_SHOW);
        const UINT tagged[] = {WM_MAIN_INIT, WM_MAIN_OPEN, WM_MAIN_KILL, WM_MAIN_LANG,
                               WM_MAIN_PROFILE};
        for (UINT msg : tagged) {
            EXPECT_EQ(SendMessage(hwnd, msg, 0x12345678, 0), 0) << std::hex << msg;
            EXPECT_EQ(SendMessage(hwnd, msg, MAIN_TAG_OPEN ^ MAIN_TAG_KILL, 0), 0);
        }
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(IsWindowVisible(hwnd)) << "a wrong 'INIT' hides nothing";

        // Enter and Esc are eaten wherever they go; Cancel and WM_CLOSE only hide.
        const HWND child = dlg.GetDlgItem(IDC_PROFILE_1)->GetSafeHwnd();
        for (HWND target : {hwnd, child}) {
            for (UINT key : {VK_RETURN, VK_ESCAPE}) {
                for (UINT kind : {WM_KEYDOWN, WM_KEYUP}) {
                    MSG m;
                    m.hwnd = target;
                    m.message = kind;
                    m.wParam = key;
                    EXPECT_FALSE(PumpMessage(&m));
                }
            }
        }
        // The offscreen platform has no tray: close and Cancel minimise the window.
        ASSERT_FALSE(dlg.TrayIcon().IsShown());
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return dlg.IsIconic() != FALSE; }));
        dlg.ShowWindow(SW_RESTORE);
        ASSERT_FALSE(dlg.IsIconic());
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(dlg.IsIconic());
        dlg.ShowWindow(SW_RESTORE);
        SendMessage(hwnd, WM_MAIN_INIT, MAIN_TAG_INIT, 0);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        // A little later the dialog still runs: nothing above ended it.
        PumpUntil([] { return false; }, 200);
        EXPECT_TRUE(IsWindow(hwnd));
        checked = true;
        Kill(hwnd);
    });
    EXPECT_TRUE(checked);
}

TEST_F(MainDialog, PreviewTimerTicksOnlyWhileShownFirstAfter100msThenEvery50ms) {
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        // Hidden at the start: no tick comes while the program waits in the tray.
        ASSERT_FALSE(IsWindowVisible(hwnd));
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(dlg.PreviewTicks(), 0);
        for (int round = 0; round < 2; ++round) {
            const int before = dlg.PreviewTicks();
            QElapsedTimer clock;
            clock.start();
            dlg.ShowWindow(SW_SHOW);
            ASSERT_TRUE(PumpUntil([&] { return dlg.PreviewTicks() >= before + 1; }));
            EXPECT_GE(clock.elapsed(), 90);
            // Measured from the show, so that a late look at a tick can only add time.
            ASSERT_TRUE(PumpUntil([&] { return dlg.PreviewTicks() >= before + 7; }));
            EXPECT_GE(clock.elapsed(), 90 + 6 * 45) << "ticks come no faster than every 50 ms";
            dlg.ShowWindow(SW_HIDE);
            const int hidden = dlg.PreviewTicks();
            PumpUntil([] { return false; }, 300);
            EXPECT_EQ(dlg.PreviewTicks(), hidden) << "round " << round;
        }
        Kill(hwnd);
    });
}

TEST(SessionState, LockAndDisconnectSuspendOnceAndOnlyTheirOwnResumeEnds) {
    struct Case {
        std::vector<WPARAM> codes;
        BOOL suspended;
        int suspendRuns;
    };
    const Case cases[] = {
        {{WTS_SESSION_LOCK}, TRUE, 1},
        {{WTS_SESSION_LOCK, WTS_SESSION_UNLOCK}, FALSE, 1},
        {{WTS_SESSION_LOCK, WTS_CONSOLE_CONNECT}, TRUE, 1},
        {{WTS_CONSOLE_DISCONNECT, WTS_CONSOLE_CONNECT}, FALSE, 1},
        {{WTS_CONSOLE_DISCONNECT, WTS_SESSION_UNLOCK}, TRUE, 1},
        {{WTS_CONSOLE_DISCONNECT, WTS_SESSION_LOCK, WTS_CONSOLE_CONNECT}, TRUE, 1},
        {{WTS_CONSOLE_DISCONNECT, WTS_SESSION_LOCK, WTS_SESSION_UNLOCK}, FALSE, 1},
        {{WTS_SESSION_LOCK, WTS_SESSION_UNLOCK, WTS_SESSION_LOCK}, TRUE, 2},
        {{WTS_SESSION_UNLOCK, WTS_CONSOLE_CONNECT, 3, 4, 5, 6}, FALSE, 0},
    };
    for (const Case& c : cases) {
        SessionState state;
        for (WPARAM code : c.codes)
            OnSessionChangeCode(state, code);
        EXPECT_EQ(state.suspended, c.suspended) << c.codes.size() << " codes from " << c.codes[0];
        EXPECT_EQ(state.suspendRuns, c.suspendRuns) << c.codes.size() << " codes";
    }
}

TEST_F(MainDialog, SessionChangesReachTheStateAndAnswerZero) {
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        EXPECT_EQ(SendMessage(hwnd, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0), 0);
        EXPECT_TRUE(dlg.Session().suspended);
        SendMessage(hwnd, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
        EXPECT_FALSE(dlg.Session().suspended);
        Kill(hwnd);
    });
}

TEST_F(MainDialog, TheExitFreesTheProfilesOnlyUnderTheirLocks) {
    std::atomic<bool> intactWhileHeld{false};
    std::thread holder;
    Run([&](CKelvrinDlg&, HWND hwnd) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.macros.resize(2);
            g_profile.keyTexts[5] = KeyText{u"notepad", 16};
            g_profile.textTotal = 16;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(g_csApplied);
            g_appliedProfile.image = std::make_unique<ProfileImage>();
            g_appliedProfile.macros.resize(1);
        }
        std::atomic<bool> holding{false};
        holder = std::thread([&] {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            intactWhileHeld = g_profile.image != nullptr && g_profile.macros.size() == 2;
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Kill(hwnd);
    });
    holder.join();
    EXPECT_TRUE(intactWhileHeld) << "the exit freed the live profile while another thread held it";
    std::lock_guard<std::recursive_mutex> live(g_csProfile);
    EXPECT_EQ(g_profile.image, nullptr);
    EXPECT_TRUE(g_profile.macros.empty());
    EXPECT_TRUE(g_profile.keyTexts[5].text.empty());
    EXPECT_EQ(g_profile.textTotal, 0u);
    std::lock_guard<std::recursive_mutex> applied(g_csApplied);
    EXPECT_EQ(g_appliedProfile.image, nullptr);
    EXPECT_TRUE(g_appliedProfile.macros.empty());
}

TEST_F(MainDialog, AnExitWhileTheMonitorWaitsInASendAndTheEventThreadReadsEndsAtOnce) {
    Plug();
    QElapsedTimer clock;
    bool blocked = false;
    Run([&](CKelvrinDlg&, HWND hwnd) {
        // Hold the loop (no events handled) until the monitor waits in its send after attach.
        QElapsedTimer wait;
        wait.start();
        while (PendingCallCount(hwnd) == 0 && wait.elapsed() < 10000)
            QThread::msleep(1);
        blocked = PendingCallCount(hwnd) > 0;
        clock.start();
        Kill(hwnd);
    });
    EXPECT_TRUE(blocked) << "the monitor never sent to the main window";
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(IsDeviceMonitorRunning() || IsDeviceEventThreadRunning());
}
