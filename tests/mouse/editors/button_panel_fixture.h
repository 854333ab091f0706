// Shared set-up of the button panel's tests: the key-window fixture with a profile whose only
// Left is front button 0, a panel built on it for a product, and helpers for its captions and
// menus.
#pragma once

#include "mouse/device/mouse_settings.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/widgets/vel_action.h"
#include "tests/mouse/editors/key_window_fixture.h"

#include <QMenu>
#include <QStringList>

#include <memory>
#include <vector>

class ButtonPanelTest : public KeyWindowTest {
protected:
    void TearDown() override {
        panel_.reset();
        KeyWindowTest::TearDown();
    }
    // Record 0 Left, every other record Back, the wheel records scrolling: a profile with one
    // Left only.
    MouseProfile& profile() { return LiveSettings.profiles[0]; }
    void fillProfile() {
        for (ButtonInfo& button : profile().BUTTON_INFO)
            button.Fun = 5;
        profile().BUTTON_INFO[0].Fun = 1;
        profile().BUTTON_INFO[40].Fun = 52;
        profile().BUTTON_INFO[41].Fun = 53;
    }
    VelBtnWindow& build(const QString& product, double scale = 1.0) {
        saveCurrentProductName(product);
        panel_ = std::make_unique<VelBtnWindow>(&profile(), nullptr, scale);
        return *panel_;
    }
    VelBtnWindow& p() { return *panel_; }
    ButtonInfo& record(int r) { return profile().BUTTON_INFO[size_t(r)]; }
    QString captionOf(int r) { return caption(p().m_btnCaption[size_t(r)]); }
    std::vector<int> visibleCaptions() {
        std::vector<int> shown;
        for (int r = 0; r < kPanelButtonCount; ++r) {
            if (!p().m_btnCaption[size_t(r)]->isHidden())
                shown.push_back(r);
        }
        return shown;
    }
    // Triggers the entry's action as the menu would.
    void choose(int entry) { p().functionAction(entry)->trigger(); }
    static QStringList texts(const QMenu* menu) {
        QStringList list;
        for (const QAction* action : menu->actions())
            list << action->text();
        return list;
    }

    std::unique_ptr<VelBtnWindow> panel_;
};
