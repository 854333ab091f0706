#include "mouse/ui/vel_dpi_window.h"

#include "mouse/device/sensor_encoding.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/dpi_sensor_range.h"
#include "mouse/ui/vel_two_bar_slider.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QPalette>

namespace {

constexpr int kFifthStage = kStageCount - 1;

// The enable boxes have no text, so no font size: Qt takes none of 0 px and warns of it.
const char kEnableBoxStyle[] =
    "QCheckBox{spacing: 0px;}"
    "QCheckBox::indicator:enabled:unchecked { image: url(./skin/checkbox1-1.png)}"
    "QCheckBox::indicator:enabled:checked { image: url(./skin/checkbox1-2.png)}";
const char kLinkBoxStyle[] =
    "QCheckBox::indicator:enabled:unchecked { image: url(./skin/checkbox1-1.png)}"
    "QCheckBox::indicator:enabled:checked { image: url(./skin/checkbox1-2.png)}";

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QString stageName(int stage) {
    return QObject::tr("DPI") + QString::asprintf(" %d", stage + 1) + QStringLiteral(":");
}

void setLabelText(VelLabel* label, const QString& text) {
    label->m_strText = text;
    label->update();
}

VelLabel* makeLabel(QWidget* parent, const QString& text, bool reduced) {
    auto* label = new VelLabel(text, parent);
    setTextColour(label, Qt::white);
    if (reduced)
        label->setFontSizeReduction(1);
    return label;
}

QCheckBox* makeBox(QWidget* parent, const QString& text, const char* styleSheet, int width,
                   double scale) {
    auto* box = new QCheckBox(text, parent);
    box->setFixedSize(scaledLength(width, scale), scaledLength(24, scale));
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QLatin1String(styleSheet));
    setTextColour(box, Qt::white);
    return box;
}

}  // namespace

VelDPIWindow::VelDPIWindow(MouseProfile* profile, QWidget* parent)
    : QWidget(parent), m_ProfileData(*profile) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(33,35, 35)"));
    m_dScale = ScaleFactor();

    for (int i = 0; i < kStageCount; ++i) {
        m_pChkEnable[i] = makeBox(this, QString(), kEnableBoxStyle, 24, m_dScale);
        connect(m_pChkEnable[i], &QCheckBox::stateChanged, this, &VelDPIWindow::onStateChanged);
        m_pChkLink[i] = makeBox(this, QObject::tr("Link XY"), kLinkBoxStyle, 100, m_dScale);
        connect(m_pChkLink[i], &QCheckBox::stateChanged, this, &VelDPIWindow::onStateChanged);
        m_pTwoBar[i] = new VelTwoBarSlider(this, 75, 1);
        connect(m_pTwoBar[i], &VelTwoBarSlider::SliderChangedSignal, this,
                &VelDPIWindow::onSliderChanged);
        m_pLblX[i] = makeLabel(this, QString(), true);
        m_pLblY[i] = makeLabel(this, QString(), true);
        m_pLblMin[i] = makeLabel(this, QString(), true);
        m_pLblMin[i]->setNumber(100);
        m_pLblMax[i] = makeLabel(this, QString(), true);
        m_pLblMax[i]->setNumber(10000);
        m_pLblStage[i] = makeLabel(this, stageName(i), true);
    }
    m_pLblDpiTitle = makeLabel(this, QObject::tr("DPI"), false);
    m_pLblEnableTitle = makeLabel(this, QObject::tr("Enable"), false);

    for (int i = 0; i < kStageCount; ++i) {
        const DpiInfo stage = m_ProfileData.DPI_INFO[i];
        m_pChkLink[i]->setChecked(stage.link != 0);
        m_pChkEnable[i]->setChecked(stage.used != 0);
        m_pTwoBar[i]->setValues(int(stage.x), int(stage.y));
        setLabelText(m_pLblX[i], QString::asprintf("X:%d", int(50 * stage.x)));
        setLabelText(m_pLblY[i], QString::asprintf("Y:%d", int(50 * stage.y)));
    }

    buildLayout();
    setCurrentStage(profile->dpi);
    m_iSensor = 3325;
}

void VelDPIWindow::buildLayout() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_pLblDpiTitle);
    page->addWidget(m_pLblEnableTitle);
    for (int i = 0; i < kStageCount; ++i) {
        // The enable box heads the second row (a widget lives in one layout only: the second
        // row is where it ends in either case).
        auto* first = new QHBoxLayout;
        first->addWidget(m_pLblStage[i]);
        first->addSpacing(50);
        first->addWidget(m_pLblX[i]);
        first->addSpacing(50);
        first->addWidget(m_pLblY[i]);
        first->addStretch();
        first->addWidget(m_pChkLink[i]);
        auto* second = new QHBoxLayout;
        second->addWidget(m_pChkEnable[i]);
        second->addWidget(m_pLblMin[i]);
        second->addWidget(m_pTwoBar[i]);
        second->addWidget(m_pLblMax[i]);
        auto* column = new QVBoxLayout;
        column->addLayout(first);
        column->addLayout(second);
        page->addLayout(column);
    }
    page->addSpacing(80);
}

void VelDPIWindow::loadProfileData(MouseProfile* profile, int sensor) {
    m_iSensor = sensor;
    setSensor(sensor);
    m_ProfileData = *profile;
    for (int i = 0; i < kStageCount; ++i) {
        const DpiInfo stage = profile->DPI_INFO[i];
        m_pChkLink[i]->setChecked(stage.link != 0);
        m_pChkEnable[i]->setChecked(stage.used != 0);
        m_pTwoBar[i]->setValues(int(stage.x), int(stage.y));
    }
    // The copy is the profile as stored: what the box handlers, range changes and the bars'
    // own limits did to it while loading is undone (a stored step outside the range shows at
    // the range's nearest end and is kept until the user moves the bar).
    m_ProfileData = *profile;
    for (int i = 0; i < kStageCount; ++i)
        showStageDpi(i);
    setCurrentStage(m_ProfileData.dpi);
}

void VelDPIWindow::showStageDpi(int stage) {
    const VelTwoBarSlider* bars = m_pTwoBar[stage];
    setLabelText(m_pLblX[stage],
                 QString::asprintf("X:%d", dpiFromSensorValue(bars->xValue(), m_iSensor)));
    setLabelText(m_pLblY[stage],
                 QString::asprintf("Y:%d", dpiFromSensorValue(bars->yValue(), m_iSensor)));
}

void VelDPIWindow::setSensor(int sensor) {
    m_iSensor = sensor;
    const QString product = currentProductName();
    for (QWidget* w :
         {static_cast<QWidget*>(m_pLblStage[kFifthStage]),
          static_cast<QWidget*>(m_pLblX[kFifthStage]), static_cast<QWidget*>(m_pLblY[kFifthStage]),
          static_cast<QWidget*>(m_pLblMin[kFifthStage]),
          static_cast<QWidget*>(m_pLblMax[kFifthStage]),
          static_cast<QWidget*>(m_pTwoBar[kFifthStage])})
        w->setVisible(true);
    const bool enableBoxes = dpiPageHasEnableBoxes(product);
    for (QCheckBox* box : m_pChkEnable)
        box->setVisible(enableBoxes);
    m_pLblEnableTitle->setVisible(enableBoxes);
    for (VelTwoBarSlider* bars : m_pTwoBar)
        bars->setBarBaseWidth(dpiBarBaseWidth(product));

    const std::optional<DpiSensorRange> range = dpiSensorRange(sensor, product);
    if (!range)
        return;
    for (int i = 0; i < kStageCount; ++i) {
        m_pLblMin[i]->setNumber(range->lowestDpi);
        m_pLblMax[i]->setNumber(range->highestDpi);
        m_pTwoBar[i]->setRange(range->highestStep, range->lowestStep);
        m_pChkLink[i]->setVisible(range->linkShown);
    }
    if (sensor == 3325 && dpiPageHidesFifthStage(product)) {
        for (QWidget* w : {static_cast<QWidget*>(m_pLblStage[kFifthStage]),
                           static_cast<QWidget*>(m_pLblX[kFifthStage]),
                           static_cast<QWidget*>(m_pLblY[kFifthStage]),
                           static_cast<QWidget*>(m_pLblMin[kFifthStage]),
                           static_cast<QWidget*>(m_pLblMax[kFifthStage]),
                           static_cast<QWidget*>(m_pTwoBar[kFifthStage]),
                           static_cast<QWidget*>(m_pChkLink[kFifthStage])})
            w->setVisible(false);
    }
}

void VelDPIWindow::setCurrentStage(int stage) {
    if (stage < 0 || stage >= kStageCount)
        return;
    m_ProfileData.dpi = static_cast<std::uint8_t>(stage);
    for (int i = 0; i < kStageCount; ++i) {
        const QColor colour = i == stage ? QColor(Qt::red) : QColor(Qt::white);
        for (VelLabel* label : {m_pLblStage[i], m_pLblX[i], m_pLblY[i]}) {
            setTextColour(label, colour);
            label->update();
        }
    }
}

int VelDPIWindow::stageOfBar(const QObject* bar) const {
    for (int i = 0; i < kStageCount; ++i) {
        if (m_pTwoBar[i] == bar)
            return i;
    }
    return -1;
}

void VelDPIWindow::onSliderChanged(int x, int y) {
    const int stage = stageOfBar(sender());
    if (stage < 0)
        return;
    m_ProfileData.DPI_INFO[stage].x = static_cast<std::uint32_t>(x);
    m_ProfileData.DPI_INFO[stage].y = static_cast<std::uint32_t>(y);
    const int yDpi = dpiFromSensorValue(y, m_iSensor);
    setLabelText(m_pLblX[stage], QString::asprintf("X:%d", dpiFromSensorValue(x, m_iSensor)));
    setLabelText(m_pLblY[stage], QString::asprintf("Y:%d", yDpi));
    qCDebug(murionLog, "ix = %d value= %d", x, yDpi);
}

void VelDPIWindow::onStateChanged(int state) {
    const bool checked = state == Qt::Checked;
    for (int i = 0; i < kStageCount; ++i) {
        if (sender() == m_pChkLink[i]) {
            m_ProfileData.DPI_INFO[i].link = checked ? 1 : 0;
            m_pTwoBar[i]->setLinked(checked);
            return;
        }
        if (sender() == m_pChkEnable[i]) {
            m_ProfileData.DPI_INFO[i].used = checked ? 1 : 0;
            return;
        }
    }
}

void VelDPIWindow::layoutForScale(double scale) {
    m_dScale = scale;
    const int barWidth = dpiBarBaseWidth(currentProductName());
    for (int i = 0; i < kStageCount; ++i) {
        m_pChkLink[i]->setFixedSize(scaledLength(100, scale), scaledLength(24, scale));
        m_pChkEnable[i]->setFixedSize(scaledLength(24, scale), scaledLength(24, scale));
        m_pTwoBar[i]->setBarBaseWidth(barWidth);
        m_pTwoBar[i]->setFixedSize(scaledLength(barWidth, scale), scaledLength(18, scale));
    }
}

void VelDPIWindow::retranslateUi() {
    setLabelText(m_pLblDpiTitle, QObject::tr("DPI"));
    setLabelText(m_pLblEnableTitle, QObject::tr("Enable"));
    for (int i = 0; i < kStageCount; ++i) {
        setLabelText(m_pLblStage[i], stageName(i));
        m_pChkLink[i]->setText(QObject::tr("Link XY"));
    }
}
