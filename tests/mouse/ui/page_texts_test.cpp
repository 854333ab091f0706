// Every text of the main window and its pages fits its control, in each language and at the
// scales of common screens.
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_combo_key_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Where a control sits: its class and object name, then its parents' up to the window.
std::string pathOf(const QWidget* control, const QWidget* window) {
    std::string path;
    for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
        const QString name = w->objectName();
        path = std::string(w->metaObject()->className()) +
               (name.isEmpty() ? "" : "(" + name.toStdString() + ")") +
               (path.empty() ? "" : "/" + path);
    }
    return path;
}

// The size of a text as painted into a box of `width`.
QSize paintedSize(const QFont& font, const QString& text, int width, int flags) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, INT_MAX / 2), flags, text).size();
}

struct TextWalk {
    const QWidget* window;
    std::vector<std::string> tooWide;

    void check(const QWidget* control, const QString& text, int textWidth, int room) {
        if (textWidth > room) {
            tooWide.push_back(pathOf(control, window) + " \"" + text.toStdString() + "\" " +
                              std::to_string(textWidth) + " > " + std::to_string(room));
        }
    }
    void checkFitted(const QWidget* control, const QString& whole, const FittedText& fitted,
                     const QSize& box) {
        if (fitted.elided)
            tooWide.push_back(pathOf(control, window) + " \"" + whole.toStdString() + "\" elided");
        check(control, whole,
              paintedSize(fitted.font, fitted.text, box.width(), fitted.flags).width(),
              box.width());
    }
    void checkItems(const QTreeWidget* tree, QTreeWidgetItem* item) {
        if (!tree->itemWidget(item, 0) && !item->isHidden()) {
            const QRect cell = tree->visualItemRect(item);
            const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            check(tree, item->text(0),
                  QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + margin,
                  cell.width());
        }
        for (int i = 0; i < item->childCount(); ++i)
            checkItems(tree, item->child(i));
    }

    void walk() {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->size().isEmpty() || !control->isVisibleTo(window))
                continue;
            if (auto* button = qobject_cast<VelPushButton*>(control)) {
                checkFitted(button, button->m_strCaption, button->fittedCaption(),
                            {button->captionWidth(), button->height()});
            } else if (auto* velLabel = dynamic_cast<VelLabel*>(control)) {
                checkFitted(velLabel, velLabel->m_strText, velLabel->fittedText(),
                            velLabel->size());
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                const QMargins margins = edit->textMargins();
                check(edit, edit->text(),
                      QFontMetrics(edit->font()).horizontalAdvance(edit->text()),
                      edit->contentsRect().width() - margins.left() - margins.right() - 4);
            } else if (auto* other = qobject_cast<QAbstractButton*>(control)) {
                if (!other->text().isEmpty())
                    check(other, other->text(), other->sizeHint().width(), other->width());
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                if (!label->text().isEmpty() && !label->wordWrap())
                    check(label, label->text(), label->sizeHint().width(), label->width());
            } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
                tree->expandAll();
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    checkItems(tree, tree->topLevelItem(i));
            } else if (auto* list = qobject_cast<QListWidget*>(control)) {
                for (int i = 0; i < list->count(); ++i) {
                    const QListWidgetItem* item = list->item(i);
                    check(list, item->text(),
                          QFontMetrics(item->font()).horizontalAdvance(item->text()),
                          list->visualItemRect(item).width());
                }
            }
        }
    }
};

TEST_F(MainWindowTest, EveryTextOfEveryPageFitsItsControlInEachLanguageAndScale) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    // Shown, so that the pages that lay themselves out on a resize get the resize.
    w.show();
    std::vector<std::string> tooWide;
    for (int language = 0; language < 3; ++language) {
        w.m_pLanguageActions[language]->trigger();
        for (double scale : {1.0, 1.5, 2.0}) {
            w.m_dScale = scale;
            SetScaleFactor(scale);
            w.layoutForScale();
            // The four tabs; the macro tab with its mouse-command tree in place of the list; the
            // button panel with each of its function windows shown in turn.
            VelBtnWindow* panel = w.m_pBtnWindow;
            const std::vector<QWidget*> functionWindows = {
                panel->m_pSingleKeyWindow, panel->m_pComboKeyWindow, panel->m_pFireKeyWindow,
                panel->m_pSniperWindow};
            std::vector<bool> hidden;
            for (QWidget* window : functionWindows)
                hidden.push_back(window->isHidden());
            const int views = 5 + int(functionWindows.size());
            for (int view = 0; view < views; ++view) {
                w.switchTab(view < 5 ? std::min(view, 3) : 0);
                w.m_pMacroDialog->showMouseActions(view == 4);
                for (size_t i = 0; i < functionWindows.size(); ++i)
                    functionWindows[i]->setHidden(view < 5 ? bool(hidden[i]) : int(i) != view - 5);
                TextWalk walk{&w, {}};
                walk.walk();
                for (const std::string& line : walk.tooWide) {
                    tooWide.push_back("language " + std::to_string(language) + ", scale " +
                                      std::to_string(scale).substr(0, 3) + ", view " +
                                      std::to_string(view) + ": " + line);
                }
            }
            for (size_t i = 0; i < functionWindows.size(); ++i)
                functionWindows[i]->setHidden(hidden[i]);
            w.m_pMacroDialog->showMouseActions(false);
        }
    }
    std::string all;
    for (const std::string& line : tooWide)
        all += line + "\n";
    EXPECT_TRUE(tooWide.empty()) << tooWide.size() << " texts do not fit:\n" << all;
}

}  // namespace
