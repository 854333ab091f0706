#pragma once

// What the recoil editor and the move-row editor share: the 619 x 400 background that shapes
// them, their white labels and their Yes and No buttons. GUI thread only.

#include <QPixmap>
#include <QRect>
#include <QString>

class QDialog;
class QToolButton;
class QWidget;
class VelLabel;

// Base size of both dialogs.
inline constexpr int kGunDialogWidth = 619;
inline constexpr int kGunDialogHeight = 400;

// Fixes the dialog at 619 x 400 times `scale`, frameless and translucent, and shapes it by the
// transparent outside of "dlg_gun.png"; returns that picture scaled to the dialog (null when
// the picture is missing, the dialog then stays rectangular).
QPixmap shapeGunDialog(QDialog& dialog, double scale);

// A white, centred, word-wrapped label (it paints in the configured font itself) at `base` times
// `scale`.
VelLabel* makeGunDialogLabel(const QString& text, const QRect& base, double scale, QWidget* parent);

// A Yes or No tool button of 100 x 30 times `scale` at (x, y) times `scale`: text only, no
// focus, black with white text and a red outset border, the configured font.
QToolButton* makeGunDialogButton(const QString& objectName, const QString& text, int x, int y,
                                 double scale, QWidget* parent);
