#pragma once

// The DPI tab's report-rate page: a picture button whose menu chooses 125, 250, 500 or 1000 Hz
// for the page's copy of the current profile. Nothing is saved or sent until Apply takes the
// copy's poll rate. GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QWidget>

#include <array>

class QMenu;
class VelAction;
class VelLabel;
class VelPushButton;

class VelReportRate : public QWidget {
    Q_OBJECT
public:
    // Works on a copy of *profile.
    VelReportRate(MouseProfile* profile, QWidget* parent);
    ~VelReportRate() override;

    // A fresh copy of *profile; its rate as caption (a rate not in the menu keeps the caption).
    void setProfile(MouseProfile* profile);
    void retranslateUi();
    // An entry of the menu chosen: its rate into the copy and as caption.
    void onRateAction();

    MouseProfile m_ProfileData;
    VelLabel* m_pLblTitle = nullptr;
    VelPushButton* m_pBtnRate = nullptr;
    QMenu* m_pRateMenu = nullptr;
    // "125 HZ", "250 HZ", "500 HZ", "1000 HZ".
    std::array<VelAction*, 4> m_pRateActions{};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRate();
};
