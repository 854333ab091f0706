// The notification-area icon with a recording tray and scripted popups: clicks, other
// icon ids, the re-add after "TaskbarCreated", tips and calls on an icon not shown.
#include "keyboard/controls/tray_icon.h"

#include "keyboard/platform/window/menu.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/recording_tray_service.h"
#include "tests/support/keyboard/scripted_popup_menu_service.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr UINT kCallback = 0x6BD;
constexpr UINT kMenuId = 140;
constexpr UINT kOpen = 32771, kAbout = 32773, kExit = 32774;
constexpr UINT kIconIdle = 128, kIconAttached = 141;

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousTray_ = SetTrayService(&tray);
        previousMenus_ = SetPopupMenuService(&menus);
        RegisterMenuTemplate({kMenuId,
                              {{0,
                                u"PopUp",
                                MF_POPUP,
                                {{kOpen, u"&Open", MF_STRING, {}},
                                 {kAbout, u"&About", MF_STRING, {}},
                                 {kExit, u"E&xit", MF_STRING, {}}}}}});
        for (UINT id : {kIconIdle, kIconAttached}) {
            const QString file = QDir::homePath() + QString("/icon%1.png").arg(id);
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(id == kIconIdle ? Qt::red : Qt::green);
            picture.save(file);
            RegisterIconResource(id, file.toStdU16String());
        }
        MakeTopLevel(window);
    }
    void TearDown() override {
        SetTrayService(previousTray_);
        SetPopupMenuService(previousMenus_);
    }
    BOOL Create(CTrayIcon& icon, const std::u16string& tip = u"Keyboard") {
        return icon.CreateTrayIcon(&window, kCallback, tip.c_str(), LoadIcon(kIconIdle), kMenuId);
    }
    HWND Hwnd() { return window.GetSafeHwnd(); }
    std::vector<WPARAM> Commands() {
        std::vector<WPARAM> out;
        for (const Seen& s : window.Of(WM_COMMAND))
            out.push_back(s.w);
        return out;
    }
    void ClearSeen() {
        std::lock_guard<std::mutex> lock(window.mutex);
        window.seen.clear();
    }

    RecordingTrayService tray;
    ScriptedPopupMenuService menus;
    RecordingWnd window;

private:
    TrayService* previousTray_ = nullptr;
    PopupMenuService* previousMenus_ = nullptr;
};

TEST_F(TrayTest, AddsItsIconWithTipIconAndCallback) {
    CTrayIcon icon;
    ASSERT_TRUE(Create(icon));
    EXPECT_TRUE(icon.IsShown());
    ASSERT_TRUE(tray.Has(Hwnd(), kMenuId));
    const RecordingTrayService::Icon shown = tray.Get(Hwnd(), kMenuId);
    EXPECT_EQ(shown.tip, u"Keyboard");
    EXPECT_EQ(shown.icon, LoadIcon(kIconIdle));
    EXPECT_EQ(shown.callback, kCallback);
    EXPECT_EQ(icon.GetNotifyData().cbSize, 952u);
    icon.RemoveTrayIcon();
    EXPECT_FALSE(tray.Has(Hwnd(), kMenuId));
}

TEST_F(TrayTest, DoubleClickRunsThePopupsDefaultCommand) {
    CTrayIcon icon;
    ASSERT_TRUE(Create(icon));
    ASSERT_TRUE(tray.Click(Hwnd(), kMenuId, WM_LBUTTONDBLCLK));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kOpen});
    EXPECT_EQ(window.Of(kCallback).size(), 1u) << "the window still gets the callback";
    EXPECT_TRUE(menus.Popups().empty());

    // The right-click popup shows the same item as its default and sends the choice.
    ClearSeen();
    menus.QueueChoice(kAbout);
    ASSERT_TRUE(tray.Click(Hwnd(), kMenuId, WM_RBUTTONUP));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    ASSERT_EQ(menus.Popups().size(), 1u);
    const ScriptedPopupMenuService::Popup& popup = menus.Popups()[0];
    ASSERT_EQ(popup.items.size(), 3u);
    EXPECT_EQ(popup.items[0].id, kOpen);
    EXPECT_TRUE(popup.items[0].isDefault);
    EXPECT_FALSE(popup.items[1].isDefault || popup.items[2].isDefault);
    EXPECT_EQ(popup.owner, Hwnd());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kAbout});

    // A dismissed popup sends nothing.
    ClearSeen();
    tray.Click(Hwnd(), kMenuId, WM_RBUTTONUP);
    PumpFor(30);
    EXPECT_EQ(menus.Popups().size(), 2u);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(TrayTest, SingleLeftClickAndOtherIconIdsDoNothingButReachTheWindow) {
    CTrayIcon icon;
    ASSERT_TRUE(Create(icon));
    tray.Click(Hwnd(), kMenuId, WM_LBUTTONUP);
    PostMessage(Hwnd(), kCallback, 999, WM_LBUTTONDBLCLK);
    PostMessage(Hwnd(), kCallback, 999, WM_RBUTTONUP);
    ASSERT_TRUE(PumpUntil([&] { return window.Of(kCallback).size() == 3; }));
    PumpFor(20);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(menus.Popups().empty());
    EXPECT_EQ(icon.OnTrayCallback(999, WM_LBUTTONDBLCLK), FALSE);
    EXPECT_EQ(icon.OnTrayCallback(kMenuId, WM_LBUTTONUP), TRUE);
}

TEST_F(TrayTest, MissingMenuGivesFalse) {
    CTrayIcon icon;
    ASSERT_TRUE(icon.CreateTrayIcon(&window, kCallback, u"x", LoadIcon(kIconIdle), 777));
    EXPECT_EQ(icon.OnTrayCallback(777, WM_LBUTTONDBLCLK), FALSE);
    EXPECT_EQ(icon.OnTrayCallback(777, WM_RBUTTONUP), FALSE);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(TrayTest, TaskbarCreatedAddsAShownIconAgainButNeverARemovedOne) {
    CTrayIcon icon;
    ASSERT_TRUE(Create(icon));
    ASSERT_TRUE(icon.SetTrayTip(u"Attached"));
    ASSERT_TRUE(icon.SetTrayIconResource(kIconAttached));
    tray.RestartHost();
    EXPECT_FALSE(tray.Has(Hwnd(), kMenuId));
    ASSERT_TRUE(PumpUntil([&] { return tray.Has(Hwnd(), kMenuId); }));
    const RecordingTrayService::Icon again = tray.Get(Hwnd(), kMenuId);
    EXPECT_EQ(again.tip, u"Attached");
    EXPECT_EQ(again.icon, LoadIcon(kIconAttached));
    EXPECT_EQ(again.callback, kCallback);
    tray.Click(Hwnd(), kMenuId, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(PumpUntil([&] { return Commands() == std::vector<WPARAM>{kOpen}; }));

    icon.RemoveTrayIcon();
    tray.RestartHost();
    PumpFor(50);
    EXPECT_FALSE(tray.Has(Hwnd(), kMenuId));
}

TEST_F(TrayTest, IconOfAChildWindowIsAddedAgainThroughItsTopLevelWindow) {
    CWnd child;
    ASSERT_TRUE(child.Create(u"", WS_VISIBLE, Rect{0, 0, 10, 10}, &window, 5));
    CTrayIcon icon;
    ASSERT_TRUE(icon.CreateTrayIcon(&child, kCallback, u"child", LoadIcon(kIconIdle), kMenuId));
    tray.RestartHost();
    EXPECT_TRUE(PumpUntil([&] { return tray.Has(child.GetSafeHwnd(), kMenuId); }));
}

TEST_F(TrayTest, IconThatCouldNotBeAddedStaysOut) {
    tray.SetHostPresent(false);
    CTrayIcon icon;
    EXPECT_FALSE(Create(icon));
    EXPECT_FALSE(icon.IsShown());
    tray.RestartHost();  // a host appears
    PumpFor(50);
    EXPECT_FALSE(tray.Has(Hwnd(), kMenuId));
    EXPECT_FALSE(icon.CreateTrayIcon(nullptr, kCallback, u"x", nullptr, kMenuId));
}

TEST_F(TrayTest, TipsKeep127Characters) {
    const std::u16string longTip(200, u'k');
    CTrayIcon icon;
    ASSERT_TRUE(Create(icon, longTip));
    EXPECT_EQ(tray.Get(Hwnd(), kMenuId).tip, longTip.substr(0, 127));
    const std::u16string other = std::u16string(126, u'a') + u"bc";
    ASSERT_TRUE(icon.SetTrayTip(other.c_str()));
    EXPECT_EQ(tray.Get(Hwnd(), kMenuId).tip, other.substr(0, 127));
}

TEST_F(TrayTest, CallsOnAnIconNotShownReturnFalseAndReachNoTray) {
    CTrayIcon never;
    EXPECT_FALSE(never.SetTrayTip(u"x"));
    EXPECT_FALSE(never.SetTrayIconResource(kIconAttached));
    never.RemoveTrayIcon();
    CTrayIcon removed;
    ASSERT_TRUE(Create(removed));
    removed.RemoveTrayIcon();
    tray.ClearCalls();
    EXPECT_FALSE(removed.SetTrayTip(u"x"));
    EXPECT_FALSE(removed.SetTrayIconResource(kIconAttached));
    removed.RemoveTrayIcon();
    EXPECT_TRUE(tray.Calls().empty());
}

TEST_F(TrayTest, DestroyedWindowAndIconEndCleanly) {
    auto icon = std::make_unique<CTrayIcon>();
    ASSERT_TRUE(Create(*icon));
    const HWND hwnd = Hwnd();
    window.DestroyWindow();
    EXPECT_EQ(CSubclassWndMap::Instance().Lookup(hwnd), nullptr);
    icon.reset();  // removes its icon; its hooks are already gone
    EXPECT_FALSE(tray.Has(hwnd, kMenuId));
}

}  // namespace
