#include "mouse/ui/vel_lift_off_distance.h"

#include "mouse/device/products.h"
#include "mouse/device/settings_paths.h"
#include "mouse/ui/rate_page_parts.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QMenu>

namespace {

// Indexed by the value.
constexpr std::array<const char*, 3> kLiftTexts = {QT_TRANSLATE_NOOP("QObject", "3 mm"),
                                                   QT_TRANSLATE_NOOP("QObject", "2 mm"),
                                                   QT_TRANSLATE_NOOP("QObject", "1 mm")};

}  // namespace

VelLiftOffDistance::VelLiftOffDistance(const std::uint8_t* liftHigh, QWidget* parent)
    : QWidget(parent) {
    if (liftHigh)
        m_iLiftHigh = *liftHigh;
    styleRatePage(this);
    m_pLblTitle = makeRatePageTitle(this);
    m_pLiftMenu = makeRatePageMenu(this);
    for (VelAction*& action : m_pLiftActions) {
        action = new VelAction(nullptr);
        m_pLiftMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this] { onMenuAction(); });
    }
    m_pBtnLift = makeRatePageButton(this, m_pLiftMenu);
    layoutRatePage(m_pLblTitle, m_pBtnLift, m_pLiftMenu);
    Retranslate();
}

VelLiftOffDistance::~VelLiftOffDistance() {
    for (VelAction* action : m_pLiftActions)
        delete action;
}

void VelLiftOffDistance::showValue() {
    if (m_iLiftHigh < kLiftTexts.size())
        setRatePageCaption(m_pBtnLift, QObject::tr(kLiftTexts[m_iLiftHigh]));
}

void VelLiftOffDistance::Retranslate() {
    m_pLblTitle->m_strText = QObject::tr("Lift Off Distance");
    m_pLblTitle->update();
    for (size_t i = 0; i < kLiftTexts.size(); ++i)
        m_pLiftActions[i]->SetText(QObject::tr(kLiftTexts[i]));
    showValue();
}

void VelLiftOffDistance::SetValue(int value) {
    m_iLiftHigh = std::uint8_t(value);
    showValue();
    m_pLiftMenu->clear();
    const bool noLowest = productHasTrait(currentProductName(), kNoLowestLiftOff);
    for (size_t i = 0; i < m_pLiftActions.size(); ++i) {
        if (i == 0 && noLowest)
            continue;
        m_pLiftMenu->addAction(m_pLiftActions[i]);
    }
}

void VelLiftOffDistance::onMenuAction() {
    for (size_t i = 0; i < m_pLiftActions.size(); ++i) {
        if (sender() != m_pLiftActions[i])
            continue;
        m_iLiftHigh = std::uint8_t(i);
        showValue();
        update();
    }
}

void VelLiftOffDistance::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRatePage(m_pLblTitle, m_pBtnLift, m_pLiftMenu);
    for (VelAction* action : m_pLiftActions)
        action->ApplyFont();
}
