// Popup menus shown as QMenu.
#include "keyboard/platform/window/menu.h"
#include "keyboard/platform/window/qt_convert.h"

#include <QAction>
#include <QMenu>

namespace {

void Fill(QMenu* qmenu, HMENU menu) {
    const UINT defaultPosition = GetMenuDefaultItem(menu, TRUE, 0);
    const int count = GetMenuItemCount(menu);
    for (int p = 0; p < count; ++p) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(p), MF_BYPOSITION);
        const QString text = ToQString(GetMenuString(menu, static_cast<UINT>(p), MF_BYPOSITION));
        if (state & MF_SEPARATOR) {
            qmenu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (state & MF_POPUP) {
            QMenu* sub = qmenu->addMenu(text);
            Fill(sub, GetSubMenu(menu, p));
            action = sub->menuAction();
        } else {
            action = qmenu->addAction(text);
            action->setData(GetMenuItemID(menu, p));
            if (state & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
        action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        if (static_cast<UINT>(p) == defaultPosition) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    }
}

class QtPopupMenus : public PopupMenuService {
public:
    UINT Track(HMENU menu, Point at, HWND) override {
        QMenu qmenu;
        Fill(&qmenu, menu);
        QAction* chosen = qmenu.exec(QPoint(at.x, at.y));
        return chosen && chosen->data().isValid() ? chosen->data().toUInt() : 0;
    }
};

}  // namespace

PopupMenuService* QtPopupMenuService() {
    static QtPopupMenus service;
    return &service;
}
