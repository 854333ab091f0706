#pragma once

// The lighting page: an effect button with its menu, brightness and speed sliders and the
// colour panel. It edits the lighting of the lighting profile in `LiveSettings`; every finished
// change (an effect chosen, a slider released, a colour applied) is saved to that profile's file
// and sent to the mouse at once. GUI thread only.

#include "mouse/device/mouse_settings.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <span>
#include <string_view>

class QMenu;
class VelAction;
class VelColorArea;
class VelLabel;
class VelPushButton;
class VelSlider;

// The profile whose lighting the page edits, shows and sends: 0 for the "6390" lighting layout
// and for light class 4 (whose profiles share profile 0's lighting), else the current profile of
// `LiveSettings`.
int lightingProfileIndex();

// Products whose colour panel offers only the preset swatches.
bool isPresetColourProduct(const QString& productName);
// Their names, for the check against the product table.
std::span<const std::string_view> presetColourProducts();

class VelColorWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the page at the scale; `setProfile` must come before the first `retranslateUi`.
    VelColorWindow(QWidget* parent, double scale);
    ~VelColorWindow() override;

    void setupUi();
    // Shows the record (the lighting profile's record of `LiveSettings`) and its texts.
    void setProfile(MouseProfile* profile);
    void showProfile();
    void retranslateUi();
    // The button's caption and the controls of effect 0..8; any other index changes nothing.
    void selectEffect(int index);
    // The effect menu of the current product's light class, with nine new actions.
    void buildEffectMenu();
    // The effect the mouse reports: shown and kept in `LedMode`, neither saved nor sent.
    void showDeviceEffect(int index);
    void layoutForScale(double scale);

    double scale() const { return m_dScale; }
    VelColorArea* colorArea() const { return m_pColorArea; }
    VelLabel* effectCaption() const { return m_pEffectCaption; }
    VelLabel* brightnessCaption() const { return m_pBrightnessCaption; }
    VelLabel* speedCaption() const { return m_pSpeedCaption; }
    VelSlider* brightnessSlider() const { return m_pBrightnessSlider; }
    VelSlider* speedSlider() const { return m_pSpeedSlider; }
    VelPushButton* effectButton() const { return m_pEffectButton; }
    QMenu* effectMenu() const { return m_pEffectMenu; }
    // The action of effect 0..8.
    VelAction* effectAction(int index) const { return m_Actions[size_t(index)]; }

public slots:
    // Saves the current lighting record to the profile's file and sends the lighting.
    void slotSliderMouseChange();
    // The colour panel's colour becomes the current record's colour; nothing is saved or sent.
    void slotSendLedState(QColor color);
    void slotApplyColor();
    void onEffectMenu();
    void onSliderValueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The current record of the lighting profile, or nullptr while its `LedMode` is not 0..8.
    LedModeInfo* currentRecord();
    void showRecord(const LedModeInfo& record);
    void releaseActions();

    MouseProfile* m_pProfile = nullptr;
    double m_dScale = 1.0;
    VelColorArea* m_pColorArea = nullptr;
    VelLabel* m_pEffectCaption = nullptr;
    VelLabel* m_pBrightnessCaption = nullptr;
    VelLabel* m_pSpeedCaption = nullptr;
    VelSlider* m_pBrightnessSlider = nullptr;
    VelSlider* m_pSpeedSlider = nullptr;
    VelPushButton* m_pEffectButton = nullptr;
    QMenu* m_pEffectMenu = nullptr;
    std::array<VelAction*, kLedModeCount> m_Actions{};
};
