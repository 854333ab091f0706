#pragma once

// The strip below the DPI stages: the profile's pointer speed (a slider) and scroll speed (a
// spin box), 1 to 20 each. It edits the profile it is given in place at every change; Apply
// saves and sends it. GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QWidget>

class QSpinBox;
class VelLabel;
class VelSlider;

class VelPointSpeed : public QWidget {
    Q_OBJECT
public:
    // Edits *profile (not owned), the current profile of LiveSettings.
    VelPointSpeed(MouseProfile* profile, QWidget* parent);

    // Edits and shows *profile from now on; a value outside 1..20 is shown at the nearest end
    // and written back so.
    void setProfile(MouseProfile* profile);
    void retranslateUi();
    // The slider's value into the profile's mousespeed.
    void onPointerSliderChanged(int value);

    MouseProfile* m_pProfile = nullptr;
    VelLabel* m_pLblPointer = nullptr;
    VelLabel* m_pLblScroll = nullptr;
    VelSlider* m_pSliderPointer = nullptr;
    QSpinBox* m_pSpinScroll = nullptr;

public slots:
    // The spin box's value into the profile's scrollspeed.
    void sValueChangedSlot(int s);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutForScale();
};
