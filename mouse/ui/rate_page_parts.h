#pragma once

// What the report-rate and lift-off pages share: their look, a title label, the picture button
// that carries the menu, and the geometry of the three at a scale. GUI thread only.

#include <QString>

class QMenu;
class QWidget;
class VelLabel;
class VelPushButton;

// The page's dark background.
void styleRatePage(QWidget* page);
// A label painted in white.
VelLabel* makeRatePageTitle(QWidget* page);
// The menu in RateMenuStyleSheet.
QMenu* makeRatePageMenu(QWidget* page);
// The button with rate.png of the program folder, carrying `menu`.
VelPushButton* makeRatePageButton(QWidget* page, QMenu* menu);
// Title, button and menu width at ScaleFactor.
void layoutRatePage(VelLabel* title, VelPushButton* button, QMenu* menu);
// The caption of the button.
void setRatePageCaption(VelPushButton* button, const QString& caption);
