#pragma once

// The recoil pattern editor ("GUN SET"): one to five bullets, each a left click, a vertical and
// a horizontal move and a pause, saved by the macro page as a macro file. Run modally; after
// Yes the caller reads `gunFileName` and calls SaveMacroFile. GUI thread only.

#include "mouse/device/macro_file.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolButton;
class VelAction;
class VelLabel;
class VelPushButton;

class VelGunsetDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBullets = 5;

    VelGunsetDialog(QWidget* parent, double scale, Qt::WindowFlags flags);
    ~VelGunsetDialog() override;

    // Writes the built events as the macro file of the name: default delay 10, delay mode 1, no
    // loop, loop time 1.
    void SaveMacroFile(const QString& name);
    // The built events, in order.
    std::vector<MacroEvent> events() const;

    // Bullets in use, 1..5.
    int bulletCount = kMaxBullets;
    // The GUNFILE NAME that Yes kept.
    QString gunFileName;

    // The children, for the tests.
    std::array<VelLabel*, 6> m_pLabels{};
    VelPushButton* m_pBulletsButton = nullptr;
    QMenu* m_pBulletsMenu = nullptr;
    std::array<VelAction*, kMaxBullets> m_pBulletActions{};
    QLineEdit* m_pNameEdit = nullptr;
    std::array<QSpinBox*, kMaxBullets> m_pDelaySpins{};
    std::array<QSpinBox*, kMaxBullets> m_pYSpins{};
    std::array<QSpinBox*, kMaxBullets> m_pXSpins{};
    QToolButton* m_pYesButton = nullptr;
    QToolButton* m_pNoButton = nullptr;
    // Holds the built events as rows; zero-sized, never seen.
    QListWidget* m_pEventList = nullptr;

public slots:
    // An empty name, or one that is no plain file name, warns and keeps the dialog open;
    // otherwise the events of the bullets in use are built, the name kept, and the dialog
    // accepted.
    void OnYesClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildUi();
    void OnBulletsAction();
    // Rows of the bullets in use shown, the others hidden with their values kept.
    void showBulletRows();
    // Left (0), middle, right, forward, backward (4); pressed, or released for `release`.
    void AddButtonItem(int button, bool release);
    // Direction 0 left, 1 right, 2 up, 3 down.
    void AddMoveItem(int direction, int distance);
    void AddDelayItem(int milliseconds);
    // A row for the event after the current row; it becomes current.
    void addEventRow(const MacroEvent& event);
    void warn(const QString& text);

    double m_dScale = 1.0;
    QPixmap m_Background;
    QPixmap m_Strip;
    QPixmap m_Bullet;
};
