#pragma once

// The DPI tab's lift-off page: a picture button whose menu chooses 3, 2 or 1 mm (values 0, 1,
// 2). The page keeps its own value; Apply takes it into LiftHigh. GUI thread only.

#include <QWidget>

#include <array>
#include <cstdint>

class QMenu;
class VelAction;
class VelLabel;
class VelPushButton;

class VelLiftOffDistance : public QWidget {
    Q_OBJECT
public:
    // Starts from the value *liftHigh holds; keeps no pointer.
    VelLiftOffDistance(const std::uint8_t* liftHigh, QWidget* parent);
    ~VelLiftOffDistance() override;

    // Shows the value (another than 0..2 keeps the caption) and rebuilds the menu for the
    // current product: "6442 3395" has no "3 mm".
    void SetValue(int value);
    void Retranslate();
    // An entry of the menu chosen: its value and caption.
    void onMenuAction();

    std::uint8_t m_iLiftHigh = 0;
    VelLabel* m_pLblTitle = nullptr;
    VelPushButton* m_pBtnLift = nullptr;
    QMenu* m_pLiftMenu = nullptr;
    // "3 mm", "2 mm", "1 mm".
    std::array<VelAction*, 3> m_pLiftActions{};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
};
