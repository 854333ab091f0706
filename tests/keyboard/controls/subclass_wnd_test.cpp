// Chained window hooks: order, unhooking in any order, the end of the window, the
// current-message record inside hooks and hooking a second window.
#include "keyboard/controls/subclass_wnd.h"

#include "keyboard/platform/window/current_message.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kPing = WM_USER + 1;

// A hook that writes its name to a shared log for every message it sees.
class NamedHook : public CSubclassWnd {
public:
    NamedHook(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {}
    LRESULT HookProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == kPing || msg == WM_NCDESTROY)
            log_->push_back(name_ + (msg == WM_NCDESTROY ? ":ncdestroy" : ""));
        return CSubclassWnd::HookProc(msg, w, l);
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

struct Window {
    RecordingWnd wnd;
    std::vector<std::string> log;
    Window() {
        MakeTopLevel(wnd);
        wnd.handler = [this](UINT msg, WPARAM, LPARAM, LRESULT*) {
            if (msg == kPing)
                log.push_back("window");
            return false;
        };
    }
    std::vector<std::string> Ping() {
        log.clear();
        wnd.SendMessage(kPing);
        return log;
    }
};

using Log = std::vector<std::string>;

TEST(SubclassWnd, HooksRunNewestFirstAndUnhookInEitherOrder) {
    struct Case {
        const char* what;
        bool olderFirst;
    };
    for (const Case& c : {Case{"older first", true}, Case{"newer first", false}}) {
        Window w;
        const WNDPROC original = GetWindowProc(w.wnd.GetSafeHwnd());
        NamedHook older("older", &w.log), newer("newer", &w.log);
        older.AttachHook(w.wnd.GetSafeHwnd());
        newer.AttachHook(w.wnd.GetSafeHwnd());
        EXPECT_EQ(GetWindowProc(w.wnd.GetSafeHwnd()), &SubclassWndProc) << c.what;
        EXPECT_EQ(w.Ping(), (Log{"newer", "older", "window"})) << c.what;

        NamedHook& first = c.olderFirst ? older : newer;
        NamedHook& second = c.olderFirst ? newer : older;
        first.AttachHook(nullptr);
        EXPECT_FALSE(first.IsHooked());
        EXPECT_EQ(w.Ping(), (Log{c.olderFirst ? "newer" : "older", "window"})) << c.what;
        EXPECT_EQ(GetWindowProc(w.wnd.GetSafeHwnd()), &SubclassWndProc) << c.what;
        second.AttachHook(nullptr);
        EXPECT_EQ(w.Ping(), Log{"window"}) << c.what;
        EXPECT_EQ(GetWindowProc(w.wnd.GetSafeHwnd()), original) << c.what;
        EXPECT_EQ(CSubclassWndMap::Instance().Lookup(w.wnd.GetSafeHwnd()), nullptr);
    }
}

TEST(SubclassWnd, UnhookingAMiddleHookRelinksTheChain) {
    Window w;
    NamedHook a("a", &w.log), b("b", &w.log), c("c", &w.log);
    for (NamedHook* h : {&a, &b, &c})
        h->AttachHook(w.wnd.GetSafeHwnd());
    b.AttachHook(nullptr);
    EXPECT_EQ(w.Ping(), (Log{"c", "a", "window"}));
    // Hooking again makes an object the newest, once.
    a.AttachHook(w.wnd.GetSafeHwnd());
    EXPECT_EQ(w.Ping(), (Log{"a", "c", "window"}));
}

TEST(SubclassWnd, DestroyedWindowDropsEveryHookBeforeItsOwnEnd) {
    Window w;
    const HWND hwnd = w.wnd.GetSafeHwnd();
    const WNDPROC original = GetWindowProc(hwnd);
    auto older = std::make_unique<NamedHook>("older", &w.log);
    auto newer = std::make_unique<NamedHook>("newer", &w.log);
    older->AttachHook(hwnd);
    newer->AttachHook(hwnd);
    bool seenEnd = false;
    w.wnd.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_NCDESTROY) {
            seenEnd = true;
            EXPECT_FALSE(older->IsHooked());
            EXPECT_FALSE(newer->IsHooked());
            EXPECT_EQ(CSubclassWndMap::Instance().Lookup(hwnd), nullptr);
            EXPECT_EQ(GetWindowProc(hwnd), original);
        }
        return false;
    };
    w.log.clear();
    w.wnd.DestroyWindow();
    EXPECT_TRUE(seenEnd);
    EXPECT_EQ(w.log, Log{}) << "the hooks never see WM_NCDESTROY";
    // The hook objects end after the window without touching it.
    newer.reset();
    older.reset();
    EXPECT_FALSE(IsWindow(hwnd));
}

// A hook that handles WM_SETTEXT itself through the window's default processing.
class DefaultingHook : public CSubclassWnd {
public:
    LRESULT HookProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_SETTEXT)
            return CWnd::FromHandle(GetHookedWindow())->Default();
        return CSubclassWnd::HookProc(msg, w, l);
    }
};

TEST(SubclassWnd, DefaultInsideAHookHandlesThatMessageAndTheOuterRecordReturns) {
    Window w;
    DefaultingHook hook;
    hook.AttachHook(w.wnd.GetSafeHwnd());
    UINT outerAfterSend = 0;
    w.wnd.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == kPing) {
            w.wnd.SetWindowText(u"from a hook");
            const MSG* current = GetCurrentMessage();
            outerAfterSend = current ? current->message : 0;
        }
        return false;
    };
    w.wnd.SendMessage(kPing);
    EXPECT_EQ(w.wnd.GetWindowText(), u"from a hook");
    EXPECT_EQ(outerAfterSend, kPing);
    EXPECT_EQ(GetCurrentMessage(), nullptr);
}

TEST(SubclassWnd, HookingAnotherWindowUnhooksTheFirst) {
    Window one, two;
    const WNDPROC original = GetWindowProc(one.wnd.GetSafeHwnd());
    NamedHook hook("hook", &one.log);
    hook.AttachHook(one.wnd.GetSafeHwnd());
    hook.AttachHook(two.wnd.GetSafeHwnd());
    EXPECT_EQ(GetWindowProc(one.wnd.GetSafeHwnd()), original);
    EXPECT_EQ(one.Ping(), Log{"window"});
    EXPECT_EQ(hook.GetHookedWindow(), two.wnd.GetSafeHwnd());
    one.log.clear();
    two.wnd.SendMessage(kPing);
    EXPECT_EQ(one.log, Log{"hook"});
}

}  // namespace
