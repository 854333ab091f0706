#include "mouse/editors/key_window_parts.h"

#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QPalette>

VelLabel* makeWhiteLabel(QWidget* parent, const QString& text) {
    auto* label = new VelLabel(text, parent);
    setWhiteText(label);
    return label;
}

VelPushButton* makeKeyWindowButton(QWidget* parent) {
    const QString picture = skinPicturePath(QStringLiteral("tabbutton-1.png"));
    return new VelPushButton({picture, picture, picture}, parent);
}

std::tuple<VelLabel*, VelPushButton*, VelPushButton*, VelPushButton*> makeKeyWindowControls(
    QWidget* window) {
    VelLabel* title = makeWhiteLabel(window);
    VelPushButton* key = makeKeyWindowButton(window);
    VelPushButton* stop = makeKeyWindowButton(window);
    VelPushButton* edit = makeKeyWindowButton(window);
    edit->hide();
    return {title, key, stop, edit};
}

void setWhiteText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
}

void setLabelText(VelLabel* label, const QString& text) {
    label->m_strText = text;
    label->update();
}

void setButtonText(VelPushButton* button, const QString& text) {
    button->m_strCaption = text;
    button->update();
}

void placeScaled(QWidget* widget, double scale, const QRect& base) {
    widget->setGeometry(scaledLength(base.x(), scale), scaledLength(base.y(), scale),
                        scaledLength(base.width(), scale), scaledLength(base.height(), scale));
}
