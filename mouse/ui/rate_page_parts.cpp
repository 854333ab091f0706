#include "mouse/ui/rate_page_parts.h"

#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QMenu>
#include <QPalette>

void styleRatePage(QWidget* page) {
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("background-color: rgb(33,35, 35)"));
}

VelLabel* makeRatePageTitle(QWidget* page) {
    auto* label = new VelLabel(page);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QMenu* makeRatePageMenu(QWidget* page) {
    auto* menu = new QMenu(page);
    menu->setStyleSheet(RateMenuStyleSheet);
    return menu;
}

VelPushButton* makeRatePageButton(QWidget* page, QMenu* menu) {
    const QString picture = applicationFolderPath() + QStringLiteral("/skin/rate.png");
    auto* button = new VelPushButton({picture, picture, picture}, page);
    button->setMenu(menu);
    return button;
}

void layoutRatePage(VelLabel* title, VelPushButton* button, QMenu* menu) {
    const double s = ScaleFactor();
    title->setGeometry(scaledLength(20, s), scaledLength(20, s), scaledLength(170, s),
                       scaledLength(20, s));
    button->setGeometry(scaledLength(20, s), scaledLength(40, s), scaledLength(176, s),
                        scaledLength(20, s));
    menu->setFixedWidth(scaledLength(150, s));
}

void setRatePageCaption(VelPushButton* button, const QString& caption) {
    button->m_strCaption = caption;
    button->update();
}
