#pragma once

// The DPI tab: the five DPI stages of the current profile, each with an X and a Y bar in the
// sensor's steps, the DPI they give, the sensor's lowest and highest DPI, a "Link XY" box and,
// for some products, an enable box. The page edits its own copy of the profile; nothing is sent
// or saved until the main window's Apply collects the copy. The stage the mouse uses now shows
// in red. GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QWidget>

#include <array>

class QCheckBox;
class VelLabel;
class VelTwoBarSlider;

class VelDPIWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the page on a copy of *profile (5000-per-step numbers until loadProfileData).
    VelDPIWindow(MouseProfile* profile, QWidget* parent);

    // Shows *profile for the sensor number (ranges, numbers and boxes of the current product),
    // on a fresh copy of it.
    void loadProfileData(MouseProfile* profile, int sensor);
    // Marks stage 0..4 as the current one (red) in the copy and on the page; a stage outside
    // 0..4 (a mouse's report) changes nothing.
    void setCurrentStage(int stage);
    // Sizes of the boxes and bars at that scale.
    void layoutForScale(double scale);
    // Ranges, lowest and highest numbers and the visibility of boxes and stages for the sensor
    // and the current product; a sensor without a range row keeps the ranges and numbers.
    void setSensor(int sensor);
    // The page's texts in the installed translation.
    void retranslateUi();

    // The page's copy: only `dpi` and the five DPI_INFO stages change on the page.
    MouseProfile m_ProfileData;
    double m_dScale = 1.0;
    int m_iSensor = 3325;
    std::array<QCheckBox*, kStageCount> m_pChkEnable{};
    std::array<QCheckBox*, kStageCount> m_pChkLink{};
    std::array<VelTwoBarSlider*, kStageCount> m_pTwoBar{};
    std::array<VelLabel*, kStageCount> m_pLblStage{};
    std::array<VelLabel*, kStageCount> m_pLblX{};
    std::array<VelLabel*, kStageCount> m_pLblY{};
    std::array<VelLabel*, kStageCount> m_pLblMin{};
    std::array<VelLabel*, kStageCount> m_pLblMax{};
    VelLabel* m_pLblDpiTitle = nullptr;
    VelLabel* m_pLblEnableTitle = nullptr;

public slots:
    // A "Link XY" or enable box changed: the stage's link or used flag in the copy.
    void onStateChanged(int state);
    // A stage's bars moved: its steps in the copy and its DPI numbers.
    void onSliderChanged(int x, int y);

private:
    void buildLayout();
    // The X and Y numbers of stage i from the copy's steps.
    void showStageDpi(int stage);
    int stageOfBar(const QObject* bar) const;
};
