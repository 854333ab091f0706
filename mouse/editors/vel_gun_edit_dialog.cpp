#include "mouse/editors/vel_gun_edit_dialog.h"

#include "mouse/editors/gun_dialog_parts.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

VelGunEditDialog::VelGunEditDialog(int direction, int distance, QWidget* parent, double scale,
                                   Qt::WindowFlags flags)
    : QDialog(parent, flags), direction(direction), distance(distance), m_dScale(scale) {
    m_Background = shapeGunDialog(*this, scale);
    buildUi();
    setDirection();
    setWindowTitle(QStringLiteral("Gun Edit"));
}

VelGunEditDialog::~VelGunEditDialog() = default;

void VelGunEditDialog::buildUi() {
    const double s = m_dScale;
    const auto scaled = [s](int length) { return scaledLength(length, s); };
    struct LabelPlace {
        const char* text;
        QRect base;
    };
    const LabelPlace labels[] = {
        {QT_TRANSLATE_NOOP("QObject", "GUN EDIT"), {167, 25, 287, 30}},
        {QT_TRANSLATE_NOOP("QObject", "MOUSE ACTION"), {158, 90, 287, 20}},
        {QT_TRANSLATE_NOOP("QObject", "MOVE LEFT"), {185, 120, 100, 20}},
        {QT_TRANSLATE_NOOP("QObject", "MOVE RIGHT"), {185, 150, 100, 20}},
        {QT_TRANSLATE_NOOP("QObject", "MOVE UP"), {325, 120, 100, 20}},
        {QT_TRANSLATE_NOOP("QObject", "MOVE DOWN"), {325, 150, 100, 20}},
        {QT_TRANSLATE_NOOP("QObject", "Distance"), {158, 190, 287, 20}},
    };
    for (size_t i = 0; i < m_pLabels.size(); ++i)
        m_pLabels[i] = makeGunDialogLabel(QObject::tr(labels[i].text), labels[i].base, s, this);

    const QString normal = skinPicturePath(QStringLiteral("checkbox1-1.png"));
    const QString selected = skinPicturePath(QStringLiteral("checkbox1-2.png"));
    const QPoint selectors[] = {{158, 120}, {158, 150}, {298, 120}, {298, 150}};
    for (size_t i = 0; i < m_pDirectionButtons.size(); ++i) {
        auto* button = new VelPushButton({normal, selected, selected}, this);
        button->setGeometry(scaled(selectors[i].x()), scaled(selectors[i].y()), scaled(20),
                            scaled(20));
        button->setSelectable(true);
        connect(button, &QPushButton::clicked, this, &VelGunEditDialog::OnDirectionClicked);
        m_pDirectionButtons[i] = button;
    }

    m_pDistanceSpin = new QSpinBox(this);
    m_pDistanceSpin->setGeometry(scaled(158), scaled(220), scaled(50), scaled(20));
    m_pDistanceSpin->setRange(1, kMaxMoveDistance);
    m_pDistanceSpin->setValue(1);
    connect(m_pDistanceSpin, qOverload<int>(&QSpinBox::valueChanged), this,
            &VelGunEditDialog::sValueChangedSlot);

    m_pYesButton =
        makeGunDialogButton(QStringLiteral("msgBoxYesBtn"), tr("Yes"), 380, 339, s, this);
    m_pNoButton = makeGunDialogButton(QStringLiteral("msgBoxNoBtn"), tr("No"), 484, 339, s, this);
    connect(m_pYesButton, &QToolButton::released, this, &VelGunEditDialog::OnYesClick);
    connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);
}

void VelGunEditDialog::setDirection() {
    if (direction >= 0 && direction < int(m_pDirectionButtons.size())) {
        for (size_t i = 0; i < m_pDirectionButtons.size(); ++i)
            m_pDirectionButtons[i]->setSelected(int(i) == direction);
    }
    // The spin box holds the value within its range, and its signal keeps `distance` with it.
    m_pDistanceSpin->setValue(distance);
    distance = m_pDistanceSpin->value();
}

void VelGunEditDialog::OnDirectionClicked() {
    const auto found = std::find(m_pDirectionButtons.begin(), m_pDirectionButtons.end(), sender());
    if (found == m_pDirectionButtons.end())
        return;
    direction = int(found - m_pDirectionButtons.begin());
    setDirection();
}

void VelGunEditDialog::sValueChangedSlot(int iValue) {
    distance = iValue;
}

void VelGunEditDialog::OnYesClick() {
    distance = m_pDistanceSpin->value();
    accept();
}

void VelGunEditDialog::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_Background);
    }
    QDialog::paintEvent(event);
}
