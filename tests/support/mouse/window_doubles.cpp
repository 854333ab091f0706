#include "tests/support/mouse/window_doubles.h"

#include <QAction>

QStringList FakeTrayIcon::menuTexts() const {
    QStringList texts;
    if (menu_) {
        for (const QAction* action : menu_->actions())
            texts << action->text();
    }
    return texts;
}
