// Messages, timers, hooks and the device threads' port across threads.
#include "keyboard/platform/window/device_port.h"
#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/recording_main_port.h"
#include "tests/support/keyboard/scripted_message_box_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr UINT WM_TEST = WM_USER + 7;

TEST(Messages, SendFromWorkerBlocksUntilHandledAndReturnsResult) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const auto gui = std::this_thread::get_id();
    std::atomic<bool> handled{false};
    wnd.handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
        if (msg != WM_TEST)
            return false;
        QThread::msleep(50);  // the sender must still be waiting
        handled = true;
        *r = static_cast<LRESULT>(w * 10 + l);
        return true;
    };
    std::atomic<bool> sawHandledAfterReturn{false};
    auto result = std::async(std::launch::async, [&] {
        LRESULT r = SendMessage(wnd.GetSafeHwnd(), WM_TEST, 4, 2);
        sawHandledAfterReturn = handled.load();
        return r;
    });
    ASSERT_TRUE(PumpUntil(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(result.get(), 42);
    EXPECT_TRUE(sawHandledAfterReturn);
    ASSERT_EQ(wnd.Of(WM_TEST).size(), 1u);
    EXPECT_EQ(wnd.Of(WM_TEST)[0].thread, gui);  // handled on the window's thread
}

TEST(Messages, SendOnOwnThreadIsDirectAndSkipsPreTranslate) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    int preTranslated = 0;
    wnd.preTranslate = [&](MSG*) {
        ++preTranslated;
        return FALSE;
    };
    wnd.handler = [](UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_TEST)
            return false;
        *r = 7;
        return true;
    };
    EXPECT_EQ(wnd.SendMessage(WM_TEST), 7);  // no loop turn needed
    EXPECT_EQ(preTranslated, 0);
}

TEST(Messages, PostsKeepTheirOrderAcrossThreadsAndWithSends) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const HWND h = wnd.GetSafeHwnd();
    std::thread worker([h] {
        for (int i = 0; i < 200; ++i) {
            if (i == 100)
                SendMessage(h, WM_TEST + 1, 0, 0);
            PostMessage(h, WM_TEST, static_cast<WPARAM>(i), 0);
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return wnd.Of(WM_TEST).size() == 200; }));
    worker.join();
    const auto posts = wnd.Of(WM_TEST);
    for (size_t i = 0; i < posts.size(); ++i)
        EXPECT_EQ(posts[i].w, i);
    // The send came after the first hundred posts.
    std::lock_guard<std::mutex> lock(wnd.mutex);
    int postsBeforeSend = 0;
    for (const Seen& s : wnd.seen) {
        if (s.msg == WM_TEST + 1)
            break;
        if (s.msg == WM_TEST)
            ++postsBeforeSend;
    }
    EXPECT_EQ(postsBeforeSend, 100);
}

TEST(Messages, SendToDeadWindowAndSendBlockedWhileWindowIsDestroyedReturnZero) {
    auto wnd = std::make_unique<RecordingWnd>();
    ASSERT_TRUE(MakeTopLevel(*wnd));
    const HWND h = wnd->GetSafeHwnd();
    // The window goes away while a worker waits; its queued send must not run later.
    std::atomic<bool> posted{false};
    auto result = std::async(std::launch::async, [&] {
        posted = true;
        return SendMessage(h, WM_TEST, 1, 0);
    });
    // No loop turn until the window is gone: the queued send cannot run before.
    while (!posted.load())
        std::this_thread::yield();
    QThread::msleep(20);
    wnd->DestroyWindow();
    EXPECT_EQ(result.get(), 0);
    PumpFor(20);
    EXPECT_TRUE(wnd->Of(WM_TEST).empty());
    EXPECT_EQ(SendMessage(h, WM_TEST, 0, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_TEST, 0, 0));
    EXPECT_EQ(SetTimer(h, 5, 10), 0u);
    // A new window never reuses the old handle.
    RecordingWnd other;
    ASSERT_TRUE(MakeTopLevel(other));
    EXPECT_NE(other.GetSafeHwnd(), h);
}

TEST(Messages, SendsAndTimersAreHandledInsideAModalLoopStartedByAPostedMessage) {
    DialogTemplate t;
    t.id = 901;
    t.width = 50;
    t.height = 40;
    RegisterDialogTemplate(t);
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const HWND h = wnd.GetSafeHwnd();
    std::future<LRESULT> sent;
    CDialog* running = nullptr;
    intptr_t modalResult = 0;
    wnd.handler = [&](UINT msg, WPARAM w, LPARAM, LRESULT* r) {
        if (msg == WM_TEST) {  // a queued message that runs a modal loop
            CDialog dlg(901, &wnd);
            running = &dlg;
            sent =
                std::async(std::launch::async, [h] { return SendMessage(h, WM_TEST + 1, 5, 0); });
            wnd.SetTimer(77, 10);
            modalResult = dlg.DoModal();
            running = nullptr;
            return true;
        }
        if (msg == WM_TEST + 1) {
            *r = static_cast<LRESULT>(w + 1);
            return true;
        }
        // The dialog ends only once the worker's send has come back through the nested loop.
        if (msg == WM_TIMER && w == 77 &&
            sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            wnd.KillTimer(77);
            running->EndDialog(IDCANCEL);
        }
        return false;
    };
    wnd.PostMessage(WM_TEST);
    ASSERT_TRUE(PumpUntil([&] { return modalResult == IDCANCEL; }));
    EXPECT_EQ(sent.get(), 6);
    EXPECT_EQ(wnd.Of(WM_TEST + 1).size(), 1u);
}

TEST(Timers, SetTwiceFromWorkerBeforeItFiresFiresOnce) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const HWND h = wnd.GetSafeHwnd();
    const auto gui = std::this_thread::get_id();
    wnd.handler = [&](UINT msg, WPARAM w, LPARAM, LRESULT*) {
        if (msg == WM_TIMER && w == 1053)
            wnd.KillTimer(1053);  // one-shot, as the handlers do
        return false;
    };
    std::thread worker([h] {
        SetTimer(h, 1053, 0);
        SetTimer(h, 1053, 0);
    });
    worker.join();
    PumpFor(200);
    const auto fired = wnd.Of(WM_TIMER);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].thread, gui);
}

TEST(Timers, RepeatUntilKilledAndResetRestartsTheElapse) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    wnd.SetTimer(9, 20);
    ASSERT_TRUE(PumpUntil([&] { return wnd.Of(WM_TIMER).size() >= 3; }));
    EXPECT_TRUE(wnd.KillTimer(9));
    const size_t count = wnd.Of(WM_TIMER).size();
    PumpFor(80);
    EXPECT_EQ(wnd.Of(WM_TIMER).size(), count);
    EXPECT_FALSE(wnd.KillTimer(9));
    // Re-setting before the elapse pushes the tick out.
    wnd.SetTimer(10, 150);
    PumpFor(100);
    wnd.SetTimer(10, 150);
    PumpFor(100);
    EXPECT_EQ(wnd.Of(WM_TIMER).size(), count);
    ASSERT_TRUE(PumpUntil([&] { return wnd.Of(WM_TIMER).size() == count + 1; }));
    wnd.DestroyWindow();  // timers end with the window
}

TEST(Timers, KillFromWorkerTellsWhetherTheIdWasSet) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    const HWND h = wnd.GetSafeHwnd();
    // Each kill runs behind the set queued before it; an unset id, a second kill and a dead
    // window give FALSE.
    auto results = std::async(std::launch::async, [h] {
        std::vector<BOOL> r;
        r.push_back(KillTimer(h, 1050));
        SetTimer(h, 1050, 50);
        r.push_back(KillTimer(h, 1050));
        r.push_back(KillTimer(h, 1050));
        return r;
    });
    ASSERT_TRUE(PumpUntil(
        [&] { return results.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(results.get(), (std::vector<BOOL>{FALSE, TRUE, FALSE}));
    wnd.DestroyWindow();
    auto dead = std::async(std::launch::async, [h] { return KillTimer(h, 1050); });
    EXPECT_EQ(dead.get(), FALSE);
}

TEST(PreTranslate, HookAndAncestorsSeeQueuedMessagesAndMayEatOrRewriteThem) {
    RecordingWnd top;
    ASSERT_TRUE(MakeTopLevel(top));
    RecordingWnd child;
    ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{0, 0, 50, 50}, &top, 5));
    std::vector<std::pair<HWND, UINT>> order;
    SetPreTranslateHook([&](MSG* m) {
        order.emplace_back(nullptr, m->message);
        return m->message == WM_TEST + 2 ? TRUE : FALSE;
    });
    child.preTranslate = [&](MSG* m) {
        order.emplace_back(child.GetSafeHwnd(), m->message);
        if (m->message == WM_LBUTTONDBLCLK)
            m->message = WM_LBUTTONDOWN;
        return FALSE;
    };
    top.preTranslate = [&](MSG* m) {
        order.emplace_back(top.GetSafeHwnd(), m->message);
        return m->message == WM_TEST + 1 ? TRUE : FALSE;
    };
    child.PostMessage(WM_TEST);
    child.PostMessage(WM_TEST + 1);
    child.PostMessage(WM_TEST + 2);
    child.PostMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4));
    PumpFor(50);
    SetPreTranslateHook(nullptr);
    EXPECT_EQ(child.Of(WM_TEST).size(), 1u);
    EXPECT_TRUE(child.Of(WM_TEST + 1).empty());  // eaten by the parent
    EXPECT_TRUE(child.Of(WM_TEST + 2).empty());  // eaten by the hook
    EXPECT_TRUE(child.Of(WM_LBUTTONDBLCLK).empty());
    EXPECT_EQ(child.Of(WM_LBUTTONDOWN).size(), 1u);  // rewritten in place
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], std::make_pair(HWND{nullptr}, WM_TEST));
    EXPECT_EQ(order[1], std::make_pair(child.GetSafeHwnd(), WM_TEST));
    EXPECT_EQ(order[2], std::make_pair(top.GetSafeHwnd(), WM_TEST));
}

TEST(PreTranslate, RealMouseInputBecomesMessagesThroughTheWalk) {
    RecordingWnd top;
    ASSERT_TRUE(MakeTopLevel(top));
    int walked = 0;
    top.preTranslate = [&](MSG* m) {
        if (m->message == WM_LBUTTONDOWN)
            ++walked;
        return FALSE;
    };
    top.ShowWindow(SW_SHOW);
    QWidget* w = WidgetOf(top.GetSafeHwnd());
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 34));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    const auto downs = top.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].l), 12);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].l), 34);
    EXPECT_EQ(downs[0].w & (MK_LBUTTON | MK_SHIFT), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(top.Of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(walked, 1);
}

TEST(PreTranslate, EveryKeyOfAQtChildWidgetPassesTheHookOnce) {
    RecordingWnd top;
    ASSERT_TRUE(MakeTopLevel(top));
    top.ShowWindow(SW_SHOW);
    QWidget* topWidget = WidgetOf(top.GetSafeHwnd());
    auto* edit = new QLineEdit(topWidget);  // a Qt widget inside a window
    edit->show();
    QApplication::setActiveWindow(topWidget);
    edit->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return edit->hasFocus(); }));
    std::vector<UINT> hooked;
    SetPreTranslateHook([&](MSG* m) {
        if (m->message == WM_KEYDOWN || m->message == WM_KEYUP)
            hooked.push_back(m->message);
        return FALSE;
    });
    // Keys from the window system: a second press before the first release (its event
    // object stands where the first one stood), then the releases, which the edit ignores.
    QWindow* window = topWidget->windowHandle();
    QTest::keyPress(window, Qt::Key_A);
    QTest::keyPress(window, Qt::Key_B);
    QTest::keyRelease(window, Qt::Key_A);
    QTest::keyRelease(window, Qt::Key_B);
    // Events sent straight to the widget.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(edit, &release);
    SetPreTranslateHook(nullptr);
    EXPECT_EQ(hooked, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYDOWN,
                                         WM_KEYUP}));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));  // the widget handles its own keys
    EXPECT_TRUE(top.Of(WM_KEYDOWN).empty());         // and the window gets none of them
    EXPECT_TRUE(top.Of(WM_KEYUP).empty());
}

TEST(Messages, RegisteredMessageNumbersAreStable) {
    const UINT a = RegisterWindowMessage(u"TaskbarCreated");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(u"taskbarcreated"), a);
    EXPECT_NE(RegisterWindowMessage(u"Other"), a);
}

TEST(MessageBoxes, ScriptedServiceRecordsAndAnswers) {
    ScriptedMessageBoxService script;
    MessageBoxService* old = SetMessageBoxService(&script);
    script.QueueAnswer(IDNO);
    EXPECT_EQ(MessageBox(nullptr, u"Replace?", u"Klavion", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, u"Sure?", u"Klavion", MB_YESNO | MB_DEFBUTTON2),
              IDNO);  // default button
    EXPECT_EQ(MessageBox(nullptr, u"Done", u"Klavion", MB_OK), IDOK);
    MessageBeep(0);
    SetMessageBoxService(old);
    const auto calls = script.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, u"Replace?");
    EXPECT_EQ(calls[1].type, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(script.BeepCount(), 1);
}

TEST(MessageBoxes, BoxFromWorkerShowsOnGuiThreadAndWaitsForTheAnswer) {
    auto answer = std::async(std::launch::async, [] {
        return MessageBox(nullptr, u"The keyboard did not answer.", u"Klavion", MB_YESNO);
    });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* b = qobject_cast<QMessageBox*>(w);
            if (b && b->isVisible())
                box = b;
        }
        return box != nullptr;
    }));
    EXPECT_EQ(box->text(), QStringLiteral("The keyboard did not answer."));
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
    box->button(QMessageBox::No)->click();
    ASSERT_TRUE(PumpUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), IDNO);
}

TEST(MessageBoxes, ABoxWhoseOwnerIsDestroyedEndsWithZero) {
    // On the GUI thread: the owner goes while the box's own loop runs.
    {
        RecordingWnd owner;
        ASSERT_TRUE(MakeTopLevel(owner));
        owner.ShowWindow(SW_SHOW);
        PostToWindowThread(owner.GetSafeHwnd(), [&owner] { owner.DestroyWindow(); });
        EXPECT_EQ(MessageBox(owner.GetSafeHwnd(), u"Delete?", u"Klavion", MB_YESNO), 0);
    }
    // From a worker: the worker stops waiting.
    RecordingWnd owner;
    ASSERT_TRUE(MakeTopLevel(owner));
    owner.ShowWindow(SW_SHOW);
    const HWND h = owner.GetSafeHwnd();
    auto answer = std::async(std::launch::async,
                             [h] { return MessageBox(h, u"Keyboard lost.", u"Klavion", MB_OK); });
    ASSERT_TRUE(PumpUntil([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                return true;
        return false;
    }));
    PostToWindowThread(h, [&owner] { owner.DestroyWindow(); });  // from a handler, as in use
    const bool ended = PumpUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!ended)
        BeginPlatformShutdown();  // frees the worker so that the test can end
    ASSERT_TRUE(ended);
    EXPECT_EQ(answer.get(), 0);
}

TEST(DevicePort, RealPortMarshalsEverythingToTheWindowThreadInOrder) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    wnd.ShowWindow(SW_SHOW);
    const auto gui = std::this_thread::get_id();
    std::vector<std::string> timeline;
    std::vector<std::thread::id> trayThreads;
    wnd.handler = [&](UINT msg, WPARAM w, LPARAM, LRESULT* r) {
        if (msg == WM_TEST) {
            timeline.push_back("send");
            *r = static_cast<LRESULT>(w);
            return true;
        }
        if (msg == WM_TEST + 1)
            timeline.push_back("post");
        if (msg == WM_TIMER && w == 1051) {
            wnd.KillTimer(1051);
            timeline.push_back("timer");
        }
        return false;
    };
    WindowMainPort port(
        [&] { return wnd.GetSafeHwnd(); },
        [&](BOOL status, UINT icon) {
            timeline.push_back("tray " + std::to_string(status) + "," + std::to_string(icon));
            trayThreads.push_back(std::this_thread::get_id());
        });
    ScriptedMessageBoxService script;
    MessageBoxService* old = SetMessageBoxService(&script);
    std::atomic<bool> visibleAfterHide{true};
    auto worker = std::async(std::launch::async, [&] {
        const LRESULT r = port.SendMainMessage(WM_TEST, 0x50524F46, 0);
        port.HideMainWindow();
        // Widgets are read on their own thread only.
        visibleAfterHide = RunOnWindowThread(wnd.GetSafeHwnd(),
                                             [&] { return LRESULT{wnd.IsWindowVisible()}; }) != 0;
        port.UpdateTrayIcon(FALSE, 128);
        port.PostMainMessage(WM_TEST + 1, 0, 0);
        port.SetMainTimer(1051, 0);
        port.ShowMessageBox(u"text", u"caption", MB_OK);
        return r;
    });
    ASSERT_TRUE(PumpUntil([&] { return timeline.size() == 4; }));
    EXPECT_EQ(worker.get(), 0x50524F46);
    SetMessageBoxService(old);
    EXPECT_EQ(timeline, (std::vector<std::string>{"send", "tray 0,128", "post", "timer"}));
    EXPECT_FALSE(visibleAfterHide);
    ASSERT_EQ(trayThreads.size(), 1u);
    EXPECT_EQ(trayThreads[0], gui);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].owner, wnd.GetSafeHwnd());
}

TEST(DevicePort, RealPortWithoutWindowDoesNothingAndReturnsZero) {
    WindowMainPort port([] { return HWND{nullptr}; },
                        [](BOOL, UINT) { ADD_FAILURE() << "no window, no tray change"; });
    EXPECT_EQ(port.SendMainMessage(WM_TEST, 1, 2), 0);
    EXPECT_FALSE(port.PostMainMessage(WM_TEST, 1, 2));
    EXPECT_FALSE(port.SetMainTimer(1053, 0));
    port.UpdateTrayIcon(TRUE, 0);
    port.HideMainWindow();
}

TEST(DevicePort, RecordingPortKeepsTheTimelineWithThreads) {
    RecordingMainPort port;
    port.SetSendResult(WM_TEST, 5);
    port.QueueMessageBoxAnswer(IDCANCEL);
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        EXPECT_EQ(port.SendMainMessage(WM_TEST, 1, 0), 5);
        port.SetMainTimer(1053, 0);
        port.UpdateTrayIcon(TRUE, 0);
        EXPECT_EQ(port.ShowMessageBox(u"t", u"c", MB_OKCANCEL), IDCANCEL);
    });
    ASSERT_TRUE(port.WaitForEntries(4, std::chrono::seconds(2)));
    worker.join();
    const auto e = port.Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].op, RecordingMainPort::Op::Send);
    EXPECT_EQ(e[1].op, RecordingMainPort::Op::SetTimer);
    EXPECT_EQ(e[1].msg, 1053u);
    EXPECT_EQ(e[2].op, RecordingMainPort::Op::TrayIcon);
    EXPECT_EQ(e[2].wParam, 1u);
    EXPECT_EQ(e[3].text, u"t");
    for (const auto& x : e)
        EXPECT_EQ(x.thread, workerId);
}

}  // namespace
