#include "mouse/ui/vel_color_window.h"

#include "mouse/device/lighting_senders.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/products.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_color_area.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"

#include <QDebug>
#include <QMenu>
#include <QPalette>

#include <algorithm>
#include <span>
#include <string_view>

namespace {

const char* const kEffectNames[kLedModeCount] = {
    QT_TRANSLATE_NOOP("QObject", "BREATHING"),
    QT_TRANSLATE_NOOP("QObject", "RAINBOW"),
    QT_TRANSLATE_NOOP("QObject", "FULL LIGHTED"),
    QT_TRANSLATE_NOOP("QObject", "WAVE"),
    QT_TRANSLATE_NOOP("QObject", "GO WITHOUT TRACE"),
    QT_TRANSLATE_NOOP("QObject", "REACTIVE"),
    QT_TRANSLATE_NOOP("QObject", "FLASH"),
    QT_TRANSLATE_NOOP("QObject", "OFF"),
    QT_TRANSLATE_NOOP("QObject", "7 COLOR BREATHING"),
};

// The effect menu of each light class, in menu order.
constexpr LedEffect kClass0Menu[] = {kBreathing,   kRainbow, kSevenColourBreathing,
                                     kFullLighted, kFlash,   kLightOff};
constexpr LedEffect kClass2Menu[] = {kBreathing, kRainbow, kFullLighted, kWave, kFlash, kLightOff};
constexpr LedEffect kClass4Menu[] = {kBreathing, kRainbow, kFullLighted, kFlash, kLightOff};
constexpr LedEffect kFullMenu[] = {kBreathing,      kRainbow,  kFullLighted, kWave,
                                   kGoWithoutTrace, kReactive, kFlash,       kLightOff};

std::span<const LedEffect> menuOfClass(int lightClass) {
    switch (lightClass) {
        case 0:
            return kClass0Menu;
        case 2:
            return kClass2Menu;
        case 4:
            return kClass4Menu;
        default:
            return kFullMenu;
    }
}

// Which controls an effect shows beside the effect caption and button.
struct EffectControls {
    bool brightness;
    bool speed;
    bool colour;
};

constexpr EffectControls kEffectControls[kLedModeCount] = {
    {true, true, true},     // BREATHING
    {true, true, false},    // RAINBOW
    {true, false, true},    // FULL LIGHTED
    {true, true, false},    // WAVE
    {true, true, false},    // GO WITHOUT TRACE
    {true, true, false},    // REACTIVE
    {true, true, true},     // FLASH
    {false, false, false},  // OFF
    {true, true, false},    // 7 COLOR BREATHING
};

constexpr std::string_view kPresetColourProducts[] = {
    "ZORLAK2", "KADRIX", "KADRIX2", "SKARN FPS", "ZORLAK3", "ZORLAK4", "GORVANT", "6241-H",
};

const QString kSliderStyleSheet = QStringLiteral(
    "QSlider::groove:horizontal{border-image: url(./skin/pspeed.png);}"
    "QSlider::handle:horizontal{image: url(./skin/pspeed-slider.png);}");

struct Rect {
    int x, y, w, h;
};

constexpr Rect kColorAreaRect{278, 0, 387, 199};
constexpr Rect kEffectCaptionRect{30, 20, 201, 18};
constexpr Rect kEffectButtonRect{20, 40, 176, 20};
constexpr Rect kBrightnessCaptionRect{30, 78, 201, 18};
constexpr Rect kBrightnessSliderRect{30, 97, 228, 25};
constexpr Rect kSpeedCaptionRect{30, 137, 201, 18};
constexpr Rect kSpeedSliderRect{30, 156, 228, 25};
constexpr int kMenuWidth = 175;

void place(QWidget* widget, double scale, const Rect& r) {
    SetScaledGeometry(widget, scale, r.x, r.y, r.w, r.h);
}

bool isEffect(int index) {
    return index >= 0 && index < kLedModeCount;
}

void makeWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
}

void setCaption(VelLabel* label, const QString& text) {
    label->m_strText = text;
    label->update();
}

}  // namespace

int lightingProfileIndex() {
    if (productHasTrait(currentProductName(), k6390Lighting) || lightClassOfModel() == 4)
        return 0;
    return currentProfileIndex(LiveSettings);
}

std::span<const std::string_view> presetColourProducts() {
    return kPresetColourProducts;
}

bool isPresetColourProduct(const QString& productName) {
    return std::any_of(std::begin(kPresetColourProducts), std::end(kPresetColourProducts),
                       [&](std::string_view name) {
                           return productName == QLatin1String(name.data(), int(name.size()));
                       });
}

VelColorWindow::VelColorWindow(QWidget* parent, double scale) : QWidget(parent), m_dScale(scale) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(33,35, 35)"));
    setupUi();
}

VelColorWindow::~VelColorWindow() {
    releaseActions();
}

void VelColorWindow::setupUi() {
    m_pColorArea = new VelColorArea(this, 1.0);
    m_pEffectCaption = new VelLabel(this);
    m_pBrightnessCaption = new VelLabel(this);
    m_pSpeedCaption = new VelLabel(this);
    for (VelLabel* caption : {m_pEffectCaption, m_pBrightnessCaption, m_pSpeedCaption})
        makeWhite(caption);
    const QString button = QStringLiteral("./skin/rate.png");
    m_pEffectButton = new VelPushButton({button, button, button}, this);
    m_pEffectMenu = new QMenu(this);
    m_pEffectMenu->setStyleSheet(MenuStyleSheet);
    m_pEffectButton->setMenu(m_pEffectMenu);
    m_pBrightnessSlider = new VelSlider(this);
    m_pSpeedSlider = new VelSlider(this);
    for (VelSlider* slider : {m_pBrightnessSlider, m_pSpeedSlider}) {
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(1, slider == m_pBrightnessSlider ? 3 : 8);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setStyleSheet(kSliderStyleSheet);
    }
    connect(m_pColorArea, &VelColorArea::VelChangeColor, this, &VelColorWindow::slotSendLedState);
    connect(m_pColorArea, &VelColorArea::ApplyColor, this, &VelColorWindow::slotApplyColor);
    for (VelSlider* slider : {m_pBrightnessSlider, m_pSpeedSlider}) {
        connect(slider, &QSlider::valueChanged, this, &VelColorWindow::onSliderValueChanged);
        connect(slider, &VelSlider::MouseChange, this, &VelColorWindow::slotSliderMouseChange);
    }
    buildEffectMenu();
    layoutForScale(m_dScale);
}

void VelColorWindow::setProfile(MouseProfile* profile) {
    m_pProfile = profile;
    showProfile();
    retranslateUi();
}

void VelColorWindow::showProfile() {
    if (m_pProfile) {
        const int effect = m_pProfile->LedMode;
        selectEffect(effect);
        if (isEffect(effect))
            showRecord(m_pProfile->LED_MODE[size_t(effect)]);
    }
    buildEffectMenu();
}

void VelColorWindow::showRecord(const LedModeInfo& record) {
    m_pBrightnessSlider->setValue(record.bright);
    m_pSpeedSlider->setValue(record.breath);
    m_pColorArea->setColor(record.RGB);
}

void VelColorWindow::retranslateUi() {
    setCaption(m_pEffectCaption, QObject::tr("EFFECT"));
    setCaption(m_pBrightnessCaption, QObject::tr("BRIGHTNESS"));
    setCaption(m_pSpeedCaption, QObject::tr("SPEED"));
    for (int i = 0; i < kLedModeCount; ++i)
        m_Actions[size_t(i)]->SetText(QObject::tr(kEffectNames[i]));
    if (m_pProfile)
        selectEffect(m_pProfile->LedMode);
}

void VelColorWindow::selectEffect(int index) {
    if (!isEffect(index))
        return;
    m_pEffectButton->m_strCaption = m_Actions[size_t(index)]->text();
    m_pEffectButton->update();
    const EffectControls& shown = kEffectControls[index];
    m_pBrightnessCaption->setVisible(shown.brightness);
    m_pBrightnessSlider->setVisible(shown.brightness);
    m_pSpeedCaption->setVisible(shown.speed);
    m_pSpeedSlider->setVisible(shown.speed);
    m_pColorArea->setPanelVisible(!shown.colour, isPresetColourProduct(currentProductName()));
}

void VelColorWindow::releaseActions() {
    for (VelAction*& action : m_Actions) {
        delete action;
        action = nullptr;
    }
}

void VelColorWindow::buildEffectMenu() {
    m_pEffectMenu->clear();
    releaseActions();
    for (VelAction*& action : m_Actions) {
        action = new VelAction(this);
        connect(action, &QAction::triggered, this, &VelColorWindow::onEffectMenu);
    }
    const int lightClass = lightClassOfModel();
    const bool wave6390 = lightClass == 0 && productHasTrait(currentProductName(), k6390Lighting);
    for (LedEffect effect : menuOfClass(lightClass)) {
        if (wave6390 && effect == kRainbow)
            effect = kWave;
        m_pEffectMenu->addAction(m_Actions[effect]);
    }
    m_pEffectButton->setMenu(m_pEffectMenu);
}

LedModeInfo* VelColorWindow::currentRecord() {
    MouseProfile& profile = LiveSettings.profiles[size_t(lightingProfileIndex())];
    if (!isEffect(profile.LedMode))
        return nullptr;
    return &profile.LED_MODE[profile.LedMode];
}

void VelColorWindow::onEffectMenu() {
    const auto found = std::find(m_Actions.begin(), m_Actions.end(), sender());
    if (found == m_Actions.end())
        return;
    const int effect = int(found - m_Actions.begin());
    const int p = lightingProfileIndex();
    selectEffect(effect);
    MouseProfile& profile = LiveSettings.profiles[size_t(p)];
    profile.LedMode = std::uint8_t(effect);
    const LedModeInfo& record = profile.LED_MODE[size_t(effect)];
    m_pBrightnessSlider->setValue(record.bright);
    m_pSpeedSlider->setValue(record.breath);
    qCDebug(murionLog, "EffectMenuFunction iProfile=%d i=%d r=%d g=%d b=%d", p, effect,
            record.RGB.red(), record.RGB.green(), record.RGB.blue());
    m_pColorArea->setColor(record.RGB);
    slotSliderMouseChange();
}

void VelColorWindow::showDeviceEffect(int index) {
    if (!isEffect(index))
        return;
    selectEffect(index);
    MouseProfile& profile = LiveSettings.profiles[size_t(lightingProfileIndex())];
    profile.LedMode = std::uint8_t(index);
    showRecord(profile.LED_MODE[size_t(index)]);
}

void VelColorWindow::onSliderValueChanged(int value) {
    LedModeInfo* record = currentRecord();
    if (!record)
        return;
    if (sender() == m_pBrightnessSlider)
        record->bright = value;
    else if (sender() == m_pSpeedSlider)
        record->breath = value;
}

void VelColorWindow::slotSliderMouseChange() {
    const int p = lightingProfileIndex();
    const MouseProfile& profile = LiveSettings.profiles[size_t(p)];
    const LedModeInfo* record = currentRecord();
    if (!record) {
        qCDebug(murionLog, "slotSliderMouseChange iProfile=%d: no lighting effect %d", p,
                profile.LedMode);
        return;
    }
    saveProfileLedMode(LiveSettings.profileNames[size_t(p)], p, profile.LedMode, record->RGB,
                       record->h, record->s, record->v, record->bright, record->breath);
    SendSingleLedStateWithData(LiveSettings);
}

void VelColorWindow::slotApplyColor() {
    slotSliderMouseChange();
}

void VelColorWindow::slotSendLedState(QColor color) {
    const int p = lightingProfileIndex();
    qCDebug(murionLog, "slotSendLedState iProfile=%d i=%d r=%d g=%d b=%d", p,
            LiveSettings.profiles[size_t(p)].LedMode, color.red(), color.green(), color.blue());
    if (LedModeInfo* record = currentRecord())
        record->RGB = color;
}

void VelColorWindow::layoutForScale(double scale) {
    m_dScale = scale;
    place(m_pColorArea, scale, kColorAreaRect);
    place(m_pEffectCaption, scale, kEffectCaptionRect);
    place(m_pEffectButton, scale, kEffectButtonRect);
    place(m_pBrightnessCaption, scale, kBrightnessCaptionRect);
    place(m_pBrightnessSlider, scale, kBrightnessSliderRect);
    place(m_pSpeedCaption, scale, kSpeedCaptionRect);
    place(m_pSpeedSlider, scale, kSpeedSliderRect);
    m_pColorArea->layoutForScale(scale);
    m_pEffectMenu->setFixedWidth(int(kMenuWidth * scale));
    for (VelAction* action : m_Actions)
        action->ApplyFont();
}

void VelColorWindow::paintEvent(QPaintEvent*) {}
