// The list-cell combo editor: a user's choice posts the stored message to the target and
// the parent sees neither the selection change nor the close-up; nothing else posts.
#include "keyboard/controls/list_cell_combo.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr UINT kComboId = 0;
constexpr LPARAM kReturnLParam = (0x1C << 16) | 0x40000001;

class ListWindow : public CWnd {
public:
    std::vector<UINT> comboCodes;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        comboCodes.push_back(HIWORD(w));
        return TRUE;
    }
};

struct Fixture {
    ListWindow list;
    RecordingWnd target;
    CComboBox4ListCtrl combo;

    Fixture() {
        list.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 350, 250}, nullptr, 0);
        target.CreateEx(0, u"", WS_POPUP, Rect{400, 50, 500, 150}, nullptr, 0);
        list.ShowWindow(SW_SHOW);
        Open();
    }
    // As the owner opens a cell edit: create, fill, select, drop down, then store.
    void Open(bool store = true) {
        ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | CBS_AUTOHSCROLL,
                                 Rect{10, 20, 110, 20 + 5 * 18}, &list, kComboId));
        for (const char16_t* item : {u"Delay", u"Key down", u"Key up", u"Mouse"})
            combo.AddString(item);
        combo.SetCurSel(1);
        combo.ShowDropDown(TRUE);
        if (store)
            Store();
    }
    void Store() {
        combo.m_hTarget = target.GetSafeHwnd();
        combo.m_message = WM_KEYDOWN;
        combo.m_wParam = VK_RETURN;
        combo.m_lParam = kReturnLParam;
    }
    QComboBox* Box() { return WidgetOf(combo.GetSafeHwnd())->findChild<QComboBox*>(); }
    // Moves through the dropped list from the selected item and takes one with Return.
    void PickInList(int downs) {
        QAbstractItemView* view = Box()->view();
        ASSERT_TRUE(view->isVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
    void PickWithKeys() {
        combo.ShowDropDown(FALSE);
        QTest::keyClick(Box(), Qt::Key_Down);
    }
    std::vector<Seen> Posted() {
        PumpFor(30);
        return target.Of(WM_KEYDOWN);
    }
};

TEST(ListCellCombo, UsersChoicePostsTheStoredMessageAndTheParentSeesNone) {
    const std::pair<const char*, std::function<void(Fixture&)>> ways[] = {
        {"in the dropped list", [](Fixture& f) { f.PickInList(1); }},
        {"arrow key on the closed list", [](Fixture& f) { f.PickWithKeys(); }},
    };
    for (const auto& [what, pick] : ways) {
        SCOPED_TRACE(what);
        Fixture f;
        pick(f);
        const std::vector<Seen> posted = f.Posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].w, VK_RETURN);
        EXPECT_EQ(posted[0].l, kReturnLParam);
        EXPECT_EQ(f.combo.GetCurSel(), 2);
        for (UINT code : f.list.comboCodes) {
            EXPECT_NE(code, CBN_SELCHANGE);
            EXPECT_NE(code, CBN_CLOSEUP);
        }
    }
}

TEST(ListCellCombo, OpeningAndClosingWithoutAChoicePostsNothing) {
    Fixture f;
    EXPECT_TRUE(f.combo.GetDroppedState());
    f.combo.ShowDropDown(FALSE);
    EXPECT_FALSE(f.combo.GetDroppedState());
    f.combo.ShowDropDown(TRUE);
    QTest::keyClick(f.Box()->view(), Qt::Key_Escape);
    f.combo.SetCurSel(3);  // the owner's own change is no choice
    EXPECT_TRUE(f.Posted().empty());
    EXPECT_EQ(f.combo.GetCurSel(), 3);
    EXPECT_TRUE(f.combo.IsWindow()) << "the edit stays open";
}

TEST(ListCellCombo, NewWindowPostsNothingUntilTheMembersAreStoredAgain) {
    Fixture f;
    f.combo.DestroyWindow();
    f.Open(false);
    EXPECT_EQ(f.combo.m_hTarget, nullptr) << "cleared when the window is made";
    f.PickWithKeys();
    EXPECT_TRUE(f.Posted().empty());
    f.Store();
    f.PickWithKeys();
    EXPECT_EQ(f.Posted().size(), 1u);
}

TEST(ListCellCombo, TargetMayEndTheEditByDestroyingTheCombo) {
    Fixture f;
    f.target.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_KEYDOWN)
            f.combo.DestroyWindow();
        return false;
    };
    f.PickInList(2);
    EXPECT_EQ(f.Posted().size(), 1u);
    EXPECT_FALSE(f.combo.IsWindow());
    PumpFor(30);
}

}  // namespace
