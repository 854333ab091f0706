// Menu resources and popups, icon resources, and static controls' pictures, colours and
// mouse transparency.
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/menu.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/scripted_popup_menu_service.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr UINT kMenu = 144;

void RegisterButtonMenu() {
    RegisterMenuTemplate({kMenu,
                          {{0,
                            u"Button",
                            MF_POPUP,
                            {{0x8008, u"Restore", MF_STRING, {}},
                             {0, u"", MF_SEPARATOR, {}},
                             {0x8009, u"Backup", MF_GRAYED, {}}}}}});
}

TEST(Menus, ModifyByCommandFindsItemsInsidePopups) {
    RegisterButtonMenu();
    HMENU menu = LoadMenu(kMenu);
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 1), 0u);
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu) << "a popup has no command";
    EXPECT_TRUE(ModifyMenu(menu, 0x8008, MF_BYCOMMAND | MF_STRING, 0x8008, u"Wiederherstellen"));
    EXPECT_EQ(GetMenuString(popup, 0, MF_BYPOSITION), u"Wiederherstellen");
    EXPECT_FALSE(ModifyMenu(menu, 0x7777, MF_BYCOMMAND | MF_STRING, 1, u"x"));
    EXPECT_FALSE(DestroyMenu(popup)) << "its menu owns it";
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(popup), -1);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(LoadMenu(999), nullptr);
}

TEST(Menus, PopupPostsOnlyAnEnabledCommandOfTheMenu) {
    RegisterButtonMenu();
    ScriptedPopupMenuService popups;
    PopupMenuService* previous = SetPopupMenuService(&popups);
    RecordingWnd owner;
    MakeTopLevel(owner);
    HMENU menu = LoadMenu(kMenu);
    HMENU popup = GetSubMenu(menu, 0);
    EXPECT_TRUE(SetMenuDefaultItem(popup, 0x8008, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, 0), 0u);
    EXPECT_EQ(GetMenuState(popup, 0, MF_BYPOSITION) & MF_DEFAULT, MF_DEFAULT);
    for (UINT choice : {0x8009u, 0x1234u, 0u, 0x8008u})
        popups.QueueChoice(choice);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTBUTTON, 5, 6, 0, owner.GetSafeHwnd(), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !owner.Of(WM_COMMAND).empty(); }));
    PumpFor(20);
    ASSERT_EQ(owner.Of(WM_COMMAND).size(), 1u) << "grayed, unknown and no choice post nothing";
    EXPECT_EQ(owner.Of(WM_COMMAND)[0].w, 0x8008u);
    ASSERT_EQ(popups.Popups().size(), 4u);
    EXPECT_EQ(popups.Popups()[0].at, (Point{5, 6}));
    EXPECT_TRUE(popups.Popups()[0].items[0].isDefault);
    EXPECT_TRUE(popups.Popups()[0].items[1].separator);

    popups.QueueChoice(0x8008);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner.GetSafeHwnd(), nullptr), 0x8008);
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, nullptr, nullptr)) << "no owner";
    DestroyMenu(menu);
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, owner.GetSafeHwnd(), nullptr));
    PumpFor(20);
    EXPECT_EQ(owner.Of(WM_COMMAND).size(), 1u);
    SetPopupMenuService(previous);
}

TEST(Icons, ResourcesAreSharedAndCopiesAreTheCallers) {
    const QString file = QDir::homePath() + "/icon.png";
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    RegisterIconResource(128, file.toStdU16String());
    RegisterIconResource(129, (QDir::homePath() + "/missing.png").toStdU16String());
    HICON icon = LoadIcon(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(128), icon);
    Size size;
    EXPECT_TRUE(GetIconSize(icon, &size));
    EXPECT_EQ(size, (Size{16, 12}));
    EXPECT_FALSE(DestroyIcon(icon)) << "a shared icon is never destroyed";
    HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(DestroyIcon(copy));
    EXPECT_EQ(CopyIcon(copy), nullptr);
    EXPECT_EQ(LoadIcon(129), nullptr);
    EXPECT_EQ(LoadIcon(130), nullptr);
}

// A parent that answers the colour messages of its labels with its own brush.
class ColourParent : public CWnd {
public:
    CBrush brush{RGB(0, 0, 200)};
    bool answer = false;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
        if (answer && kind == CTLCOLOR_STATIC)
            return &brush;
        return CWnd::OnCtlColor(dc, wnd, kind);
    }
};

TEST(Statics, PaintTheParentsBrushAndTheirPicture) {
    ColourParent parent;
    MakeTopLevel(parent);
    CStatic text, picture, notify;
    ASSERT_TRUE(text.Create(u"", WS_VISIBLE, Rect{0, 0, 20, 10}, &parent, 1));
    ASSERT_TRUE(picture.Create(u"", WS_VISIBLE | SS_BITMAP, Rect{0, 20, 20, 30}, &parent, 2));
    ASSERT_TRUE(notify.Create(u"", WS_VISIBLE | SS_NOTIFY, Rect{0, 40, 20, 50}, &parent, 3));
    parent.ShowWindow(SW_SHOW);
    auto pixel = [](CWnd& w, int x, int y) {
        HBITMAP b = w.CopyBackBuffer();
        const COLORREF c = GetBitmapPixel(b, x, y);
        DeleteObject(b);
        return c;
    };
    text.RedrawWindow();
    EXPECT_EQ(pixel(text, 5, 5), GetSysColor(COLOR_BTNFACE)) << "nobody chose: the dialog face";
    parent.answer = true;
    text.RedrawWindow();
    EXPECT_EQ(pixel(text, 5, 5), RGB(0, 0, 200));

    CBitmap b;
    b.CreateBitmap32(8, 8);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&b);
    dc.FillSolidRect(Rect{0, 0, 8, 8}, RGB(9, 99, 199));
    EXPECT_EQ(picture.SetBitmap(b), nullptr);
    picture.UpdateWindow();
    EXPECT_EQ(pixel(picture, 3, 3), RGB(9, 99, 199));
    EXPECT_EQ(pixel(picture, 12, 3), RGB(0, 0, 200));
    EXPECT_EQ(picture.SetBitmap(nullptr), b.GetSafeHandle());

    EXPECT_TRUE(WidgetOf(text.GetSafeHwnd())->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(WidgetOf(notify.GetSafeHwnd())->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(Statics, AnIconLabelTakesItsIconsSize) {
    const QString file = QDir::homePath() + "/label_icon.png";
    QImage face(40, 36, QImage::Format_ARGB32);
    face.fill(QColor(200, 20, 20));
    ASSERT_TRUE(face.save(file));
    RegisterIconResource(140, file.toStdU16String());
    ColourParent parent;
    MakeTopLevel(parent);
    CStatic icon;
    ASSERT_TRUE(icon.Create(u"", WS_VISIBLE | SS_ICON, Rect{4, 6, 24, 26}, &parent, 4));
    parent.ShowWindow(SW_SHOW);
    icon.SetIcon(LoadIcon(140));
    Rect r;
    icon.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, (Rect{4, 6, 44, 42})) << "the whole picture, where the label was";
    icon.UpdateWindow();
    HBITMAP shown = icon.CopyBackBuffer();
    EXPECT_EQ(GetBitmapPixel(shown, 39, 35), RGB(200, 20, 20));
    DeleteObject(shown);
}

}  // namespace
