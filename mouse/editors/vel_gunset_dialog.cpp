#include "mouse/editors/vel_gunset_dialog.h"

#include "mouse/device/settings_paths.h"
#include "mouse/editors/gun_dialog_parts.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kRowLeft = 176;
constexpr int kGunRowStep = 66;

}  // namespace

VelGunsetDialog::VelGunsetDialog(QWidget* parent, double scale, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_dScale(scale) {
    m_Background = shapeGunDialog(*this, scale);
    m_Strip = QPixmap(skinPicturePath(QStringLiteral("gunset_slider.png")));
    m_Bullet = QPixmap(skinPicturePath(QStringLiteral("gunset_bullet.png")));
    bulletCount = kMaxBullets;
    buildUi();
    showBulletRows();
    setWindowTitle(QStringLiteral("Gun Set"));
}

VelGunsetDialog::~VelGunsetDialog() {
    // The actions have no QObject parent.
    for (VelAction*& action : m_pBulletActions) {
        delete action;
        action = nullptr;
    }
}

void VelGunsetDialog::buildUi() {
    const double s = m_dScale;
    const auto scaled = [s](int length) { return scaledLength(length, s); };
    struct LabelPlace {
        const char* text;
        QRect base;
    };
    const LabelPlace labels[] = {
        {QT_TR_NOOP("GUN SET"), {167, 25, 287, 55}},
        {QT_TR_NOOP("GUNFILE NAME"), {376, 74, 105, 20}},
        {QT_TR_NOOP("BULLETS"), {29, 74, 90, 20}},
        {QT_TR_NOOP("DELAY(MS)"), {29, 111, 90, 20}},
        {QT_TR_NOOP("Y"), {29, 187, 90, 20}},
        {QT_TR_NOOP("X"), {29, 213, 90, 20}},
    };
    for (size_t i = 0; i < m_pLabels.size(); ++i)
        m_pLabels[i] = makeGunDialogLabel(tr(labels[i].text), labels[i].base, s, this);

    const ConfiguredFontInfo configured = configuredFont();
    const QFont font =
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), s));

    m_pNameEdit = new QLineEdit(this);
    m_pNameEdit->setGeometry(scaled(490), scaled(74), scaled(100), scaled(20));
    m_pNameEdit->setMaxLength(100);
    m_pNameEdit->setAlignment(Qt::AlignCenter);
    m_pNameEdit->setFont(font);
    m_pNameEdit->setStyleSheet(
        QStringLiteral("QLineEdit{border-width:2px;background-color:rgb(30,30,30);color:white}"
                       "QToolTip{background-color:black}"));

    const QString chooser = skinPicturePath(QStringLiteral("bulletsel.png"));
    m_pBulletsButton = new VelPushButton({chooser, chooser, chooser}, this);
    m_pBulletsButton->setGeometry(scaled(120), scaled(74), scaled(70), scaled(20));
    m_pBulletsMenu = new QMenu(this);
    m_pBulletsMenu->setFont(font);
    for (int k = 1; k <= kMaxBullets; ++k) {
        auto* action = new VelAction(QString::number(k), nullptr);
        m_pBulletsMenu->addAction(action);
        connect(action, &QAction::triggered, this, &VelGunsetDialog::OnBulletsAction);
        m_pBulletActions[size_t(k - 1)] = action;
    }
    m_pBulletsMenu->setFixedWidth(scaled(70));
    m_pBulletsMenu->setStyleSheet(MenuStyleSheet);
    m_pBulletsButton->setMenu(m_pBulletsMenu);

    const auto makeSpin = [&](int x, int y, int low, int high, int start) {
        auto* spin = new QSpinBox(this);
        spin->setGeometry(scaled(x), scaled(y), scaled(50), scaled(20));
        spin->setRange(low, high);
        spin->setValue(start);
        spin->setFont(font);
        return spin;
    };
    for (int i = 0; i < kMaxBullets; ++i) {
        const int x = kRowLeft + kGunRowStep * i;
        m_pDelaySpins[size_t(i)] = makeSpin(x, 111, 1, 999, 100);
        m_pYSpins[size_t(i)] = makeSpin(x, 187, -100, 100, 0);
        m_pXSpins[size_t(i)] = makeSpin(x, 212, -100, 100, 0);
    }

    m_pYesButton =
        makeGunDialogButton(QStringLiteral("msgBoxYesBtn"), tr("Yes"), 380, 339, s, this);
    m_pNoButton = makeGunDialogButton(QStringLiteral("msgBoxNoBtn"), tr("No"), 484, 339, s, this);
    connect(m_pYesButton, &QToolButton::released, this, &VelGunsetDialog::OnYesClick);
    connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);

    m_pEventList = new QListWidget(this);
    m_pEventList->setGeometry(0, 0, 0, 0);
}

void VelGunsetDialog::OnBulletsAction() {
    const auto found = std::find(m_pBulletActions.begin(), m_pBulletActions.end(), sender());
    if (!sender() || found == m_pBulletActions.end())
        return;
    bulletCount = int(found - m_pBulletActions.begin()) + 1;
    const double s = m_dScale;
    update(scaledLength(159, s), scaledLength(137, s), scaledLength(297, s), scaledLength(48, s));
    showBulletRows();
}

void VelGunsetDialog::showBulletRows() {
    for (int i = 0; i < kMaxBullets; ++i) {
        const bool used = i < bulletCount;
        for (QSpinBox* spin :
             {m_pDelaySpins[size_t(i)], m_pYSpins[size_t(i)], m_pXSpins[size_t(i)]})
            spin->setVisible(used);
    }
    m_pBulletsButton->m_strCaption = m_pBulletActions[size_t(bulletCount - 1)]->text();
    m_pBulletsButton->update();
}

void VelGunsetDialog::paintEvent(QPaintEvent* event) {
    {
        const double s = m_dScale;
        const auto scaled = [s](int length) { return scaledLength(length, s); };
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_Background);
        if (!m_Strip.isNull())
            painter.drawPixmap(QRect(scaled(56), scaled(157), scaled(437), scaled(11)), m_Strip);
        if (!m_Bullet.isNull()) {
            for (int i = 0; i < bulletCount; ++i)
                painter.drawPixmap(
                    QRect(scaled(163 + kGunRowStep * i), scaled(141), scaled(9), scaled(39)),
                    m_Bullet);
        }
    }
    QDialog::paintEvent(event);
}

void VelGunsetDialog::warn(const QString& text) {
    VelMessageBox box(kMessageBoxNotice, QString(), QObject::tr("Warning"), text, this, false);
    box.exec();
}

void VelGunsetDialog::OnYesClick() {
    const QString name = m_pNameEdit->text();
    if (name.isEmpty()) {
        warn(QObject::tr("Please input file name."));
        return;
    }
    if (!isSafeFileName(name)) {
        warn(QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    m_pEventList->clear();
    for (int i = 0; i < bulletCount; ++i) {
        AddButtonItem(0, false);
        AddButtonItem(0, true);
        const int y = m_pYSpins[size_t(i)]->value();
        if (y > 0)
            AddMoveItem(kMoveDown, y);
        else if (y < 0)
            AddMoveItem(kMoveUp, -y);
        const int x = m_pXSpins[size_t(i)]->value();
        if (x > 0)
            AddMoveItem(kMoveRight, x);
        else if (x < 0)
            AddMoveItem(kMoveLeft, -x);
        if (const int d = m_pDelaySpins[size_t(i)]->value(); d != 0)
            AddDelayItem(d);
    }
    gunFileName = name;
    accept();
}

void VelGunsetDialog::addEventRow(const MacroEvent& event) {
    const int index = m_pEventList->currentRow() + 1;
    auto* item = new QListWidgetItem;
    m_pEventList->insertItem(index, item);
    auto* row = new VelListItem(m_pEventList->viewport());
    // This list's style sheet says nothing of its rows.
    row->setStyleSheet(QStringLiteral("color:white;"));
    row->m_Event = event;
    m_pEventList->setItemWidget(item, row);
    m_pEventList->setCurrentRow(index);
}

void VelGunsetDialog::AddButtonItem(int button, bool release) {
    addEventRow(macroButtonEvent(button, release));
}

void VelGunsetDialog::AddMoveItem(int direction, int distance) {
    addEventRow(macroMoveEvent(direction, std::uint8_t(distance)));
}

void VelGunsetDialog::AddDelayItem(int milliseconds) {
    addEventRow(macroDelayEvent(milliseconds));
}

std::vector<MacroEvent> VelGunsetDialog::events() const {
    std::vector<MacroEvent> all;
    for (int i = 0; i < m_pEventList->count(); ++i) {
        if (const auto* row =
                qobject_cast<const VelListItem*>(m_pEventList->itemWidget(m_pEventList->item(i))))
            all.push_back(row->m_Event);
    }
    return all;
}

void VelGunsetDialog::SaveMacroFile(const QString& name) {
    MacroFileOptions options;
    options.defaultDelay = 10;
    options.delayType = 1;
    options.loopType = 0;
    options.loopTime = 1;
    if (!writeMacroFile(name, options, events()))
        qCDebug(murionLog) << "Recoil macro" << name << "not saved";
}
