#pragma once

// The move-row editor ("GUN EDIT"): the direction and distance of one mouse-move row of the
// macro page, on the recoil editor's background. Run modally; after Yes the caller reads
// `direction` and `distance`. GUI thread only.

#include <QDialog>
#include <QPixmap>

#include <array>

class QSpinBox;
class QToolButton;
class VelLabel;
class VelPushButton;

class VelGunEditDialog : public QDialog {
    Q_OBJECT
public:
    // `direction` 0 left, 1 right, 2 up, 3 down; `distance` is shown within 1..120.
    VelGunEditDialog(int direction, int distance, QWidget* parent, double scale,
                     Qt::WindowFlags flags);
    ~VelGunEditDialog() override;

    // The selector of `direction` selected and the other three not (another value leaves them),
    // the spin box at `distance`.
    void setDirection();

    int direction = 0;
    int distance = 0;

    // The children, for the tests: selectors left, right, up, down.
    std::array<VelPushButton*, 4> m_pDirectionButtons{};
    std::array<VelLabel*, 7> m_pLabels{};
    QSpinBox* m_pDistanceSpin = nullptr;
    QToolButton* m_pYesButton = nullptr;
    QToolButton* m_pNoButton = nullptr;

public slots:
    void OnYesClick();
    void sValueChangedSlot(int iValue);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildUi();
    void OnDirectionClicked();

    double m_dScale = 1.0;
    QPixmap m_Background;
};
