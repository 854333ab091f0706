#include "mouse/ui/vel_report_rate.h"

#include "mouse/ui/rate_page_parts.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QMenu>

namespace {

struct RateEntry {
    const char* text;
    std::uint8_t pollrate;
};

constexpr std::array<RateEntry, 4> kRates = {{{QT_TRANSLATE_NOOP("QObject", "125 HZ"), 8},
                                              {QT_TRANSLATE_NOOP("QObject", "250 HZ"), 4},
                                              {QT_TRANSLATE_NOOP("QObject", "500 HZ"), 2},
                                              {QT_TRANSLATE_NOOP("QObject", "1000 HZ"), 1}}};

}  // namespace

VelReportRate::VelReportRate(MouseProfile* profile, QWidget* parent) : QWidget(parent) {
    if (profile)
        m_ProfileData = *profile;
    styleRatePage(this);
    m_pLblTitle = makeRatePageTitle(this);
    m_pRateMenu = makeRatePageMenu(this);
    for (VelAction*& action : m_pRateActions) {
        action = new VelAction(nullptr);
        m_pRateMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this] { onRateAction(); });
    }
    m_pBtnRate = makeRatePageButton(this, m_pRateMenu);
    layoutRatePage(m_pLblTitle, m_pBtnRate, m_pRateMenu);
    showRate();
    retranslateUi();
}

VelReportRate::~VelReportRate() {
    for (VelAction* action : m_pRateActions)
        delete action;
}

void VelReportRate::showRate() {
    for (const RateEntry& entry : kRates) {
        if (entry.pollrate == m_ProfileData.pollrate)
            setRatePageCaption(m_pBtnRate, QObject::tr(entry.text));
    }
}

void VelReportRate::retranslateUi() {
    m_pLblTitle->m_strText = QObject::tr("REPORT RATE");
    m_pLblTitle->update();
    for (size_t i = 0; i < kRates.size(); ++i)
        m_pRateActions[i]->SetText(QObject::tr(kRates[i].text));
    showRate();
}

void VelReportRate::setProfile(MouseProfile* profile) {
    if (!profile)
        return;
    m_ProfileData = *profile;
    showRate();
}

void VelReportRate::onRateAction() {
    for (size_t i = 0; i < kRates.size(); ++i) {
        if (sender() != m_pRateActions[i])
            continue;
        m_ProfileData.pollrate = kRates[i].pollrate;
        setRatePageCaption(m_pBtnRate, QObject::tr(kRates[i].text));
        update();
    }
}

void VelReportRate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRatePage(m_pLblTitle, m_pBtnRate, m_pRateMenu);
    for (VelAction* action : m_pRateActions)
        action->ApplyFont();
}
