#pragma once

// The parts the key windows of the button panel build alike: a white title, buttons on the
// "tabbutton-1.png" picture, texts assigned and repainted, children placed at a scale without
// changing the program-wide factor. GUI thread only.

#include <QRect>
#include <QString>

#include <tuple>

class QWidget;
class VelLabel;
class VelPushButton;

// A label with white text (WindowText of every colour group).
VelLabel* makeWhiteLabel(QWidget* parent, const QString& text = QString());
// A button with the picture "tabbutton-1.png" as its three state pictures.
VelPushButton* makeKeyWindowButton(QWidget* parent);
// The controls each key window has: its white title, the key's name, STOP and EDIT (hidden), the
// three buttons on "tabbutton-1.png"; in that order.
std::tuple<VelLabel*, VelPushButton*, VelPushButton*, VelPushButton*> makeKeyWindowControls(
    QWidget* window);
// Makes WindowText white in every colour group of the widget's palette.
void setWhiteText(QWidget* widget);

void setLabelText(VelLabel* label, const QString& text);
void setButtonText(VelPushButton* button, const QString& text);

// The base rectangle times `scale`, each value truncated toward zero; `ScaleFactor` stays.
void placeScaled(QWidget* widget, double scale, const QRect& base);
