#include "mouse/editors/vel_macro_select.h"

#include "mouse/device/config_ini.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>

namespace {

const char kYesStyle[] =
    "QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255);                "
    "border-radius: 3px;  border: 1px red;    border-style: outset;}";
const char kNoStyle[] =
    "QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255);        "
    "border-radius: 3px;  border: 1px red;border-style: outset;}";

constexpr std::array<const char*, VelMacroSelect::kRunModes> kRunModeTexts = {
    QT_TRANSLATE_NOOP("QObject", "LOOPS TIME(1-255)"),
    QT_TRANSLATE_NOOP("QObject", "REPEAT RUN WHEN KEY DOWN"),
    QT_TRANSLATE_NOOP("QObject", "REPEAT RUN UNTILL THE KEY DOWN")};
constexpr std::array<int, VelMacroSelect::kRunModes> kRunModeTops = {100, 152, 182};

// 1..255; Qt's own takes a number above the top with no more digits than it as unfinished, so
// "256" would stay in the field.
class LoopCountValidator : public QIntValidator {
public:
    explicit LoopCountValidator(QObject* parent) : QIntValidator(1, 255, parent) {}
    State validate(QString& input, int& pos) const override {
        const State state = QIntValidator::validate(input, pos);
        bool ok = false;
        if (state == Intermediate && input.toInt(&ok) > top() && ok)
            return Invalid;
        return state;
    }
};

}  // namespace

VelMacroSelect::VelMacroSelect(QString title, QString caption, QString macroName, int loopCount,
                               int runMode, QWidget*, Qt::WindowFlags)
    : QDialog(nullptr) {
    const double s = ScaleFactor();
    setFixedSize(scaledLength(478, s), scaledLength(309, s));
    m_Background = QPixmap(skinPicturePath(QStringLiteral("dlg.png")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Shaped by the picture's transparent outside, as the message box is.
    if (!m_Background.isNull() && m_Background.hasAlpha())
        setMask(m_Background.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation).mask());
    buildUi(caption, macroName, loopCount, runMode);
    layoutButtons();
    setWindowTitle(title);
}

VelMacroSelect::~VelMacroSelect() {
    // The actions have no QObject parent.
    for (VelAction*& action : m_pMacroActions) {
        delete action;
        action = nullptr;
    }
}

void VelMacroSelect::buildUi(const QString& caption, const QString& macroName, int loopCount,
                             int runMode) {
    const double s = ScaleFactor();
    const auto scaled = [s](int length) { return scaledLength(length, s); };
    const ConfiguredFontInfo configured = configuredFont();
    const QFont font =
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), s));
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);

    m_pCaptionLabel = new VelLabel(caption, this);
    m_pCaptionLabel->setObjectName(QStringLiteral("msgBoxInfoLabel1"));
    m_pCaptionLabel->setPalette(palette);
    m_pCaptionLabel->setWordWrap(true);
    m_pCaptionLabel->m_iAlignment = Qt::AlignCenter;
    m_pCaptionLabel->setGeometry(scaled(82), scaled(20), scaled(299), scaled(20));
    m_pInfoLabel = new VelLabel(QString(), this);
    m_pInfoLabel->setObjectName(QStringLiteral("msgBoxInfoLabel2"));
    m_pInfoLabel->setPalette(palette);
    m_pInfoLabel->setWordWrap(true);
    m_pInfoLabel->m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    m_pYesButton = new QToolButton(this);
    m_pYesButton->setObjectName(QStringLiteral("msgBoxYesBtn"));
    m_pYesButton->setIcon(QIcon(QStringLiteral(":/yes_Btn")));
    m_pYesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pYesButton->setStyleSheet(QString::fromLatin1(kYesStyle));
    m_pYesButton->setText(tr("Yes"));
    m_pNoButton = new QToolButton(this);
    m_pNoButton->setObjectName(QStringLiteral("msgBoxNoBtn"));
    m_pNoButton->setIcon(QIcon(QStringLiteral(":/no_Btn")));
    m_pNoButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pNoButton->setStyleSheet(QString::fromLatin1(kNoStyle));
    m_pNoButton->setText(tr("No"));
    for (QToolButton* button : {m_pYesButton, m_pNoButton}) {
        button->setIconSize(QSize(scaled(30), scaled(30)));
        button->setFixedSize(scaled(100), scaled(30));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(font);
    }
    connect(m_pYesButton, &QToolButton::released, this, &QDialog::accept);
    connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);

    m_pLoopEdit = new QLineEdit(this);
    m_pLoopEdit->setGeometry(scaled(102), scaled(127), scaled(80), scaled(20));
    m_pLoopEdit->setMaxLength(3);
    m_pLoopEdit->setValidator(new LoopCountValidator(m_pLoopEdit));
    m_pLoopEdit->setStyleSheet(QStringLiteral("border:1px;background:rgb(30,30,30);color:white"));
    m_pLoopEdit->setAlignment(Qt::AlignCenter);
    m_pLoopEdit->setFont(font);
    m_pLoopEdit->setText(QString::number(loopCount));

    const QString check = skinPicturePath(QStringLiteral("checkbox2-1.png"));
    const QString checked = skinPicturePath(QStringLiteral("checkbox2-2.png"));
    for (int mode = 0; mode < kRunModes; ++mode) {
        auto* button = new VelPushButton({check, checked, checked}, this);
        button->setGeometry(scaled(82), scaled(kRunModeTops[size_t(mode)]), scaled(20), scaled(20));
        button->setSelectable(true);
        connect(button, &QPushButton::clicked, this, &VelMacroSelect::OnRunModeClicked);
        m_pRunModeButtons[size_t(mode)] = button;
        auto* label = new VelLabel(QObject::tr(kRunModeTexts[size_t(mode)]), this);
        label->setPalette(palette);
        label->setWordWrap(true);
        label->m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        label->setGeometry(scaled(110), scaled(kRunModeTops[size_t(mode)]), scaled(300),
                           scaled(24));
        m_pRunModeLabels[size_t(mode)] = label;
    }
    checkRunMode(runMode);

    m_strMacroName = macroName;
    const QString chooser = skinPicturePath(QStringLiteral("profilesel.png"));
    m_pMacroButton = new VelPushButton({chooser, chooser, chooser}, this);
    m_pMacroButton->setGeometry(scaled(82), scaled(66), scaled(150), scaled(24));
    m_pMacroButton->m_strCaption = macroName;
    m_pMacroButton->setDropDownPictures(true);
    m_pMacroMenu = new QMenu(this);
    m_pMacroMenu->setFont(font);
    const auto names = macroListSlots();
    for (size_t slot = 0; slot < names.size(); ++slot) {
        if (names[slot].isEmpty())
            continue;
        auto* action = new VelAction(nullptr);
        action->SetText(names[slot]);
        m_pMacroMenu->addAction(action);
        connect(action, &QAction::triggered, this, &VelMacroSelect::OnMacroActionTriggered);
        m_pMacroActions[slot] = action;
    }
    m_pMacroButton->setMenu(m_pMacroMenu);
    m_pMacroMenu->setFixedWidth(scaled(150));
    m_pMacroMenu->setStyleSheet(MenuStyleSheet);
}

void VelMacroSelect::layoutButtons() {
    auto* top = new QHBoxLayout;
    top->addSpacing(30);
    top->addWidget(m_pInfoLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pYesButton);
    buttons->addStretch();
    buttons->addWidget(m_pNoButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout;
    column->addLayout(top);
    column->addLayout(buttons);
    column->addSpacing(30);
    setLayout(column);
}

void VelMacroSelect::OnMacroActionTriggered() {
    const auto found = std::find(m_pMacroActions.begin(), m_pMacroActions.end(), sender());
    if (!sender() || found == m_pMacroActions.end())
        return;
    m_strMacroName = (*found)->text();
    m_pMacroButton->m_strCaption = m_strMacroName;
    m_pMacroButton->update();
    update();
}

void VelMacroSelect::OnRunModeClicked() {
    const auto found = std::find(m_pRunModeButtons.begin(), m_pRunModeButtons.end(), sender());
    if (found != m_pRunModeButtons.end())
        checkRunMode(int(found - m_pRunModeButtons.begin()));
}

void VelMacroSelect::checkRunMode(int index) {
    for (VelPushButton* button : m_pRunModeButtons)
        button->setSelected(false);
    if (index >= 0 && index < kRunModes)
        m_pRunModeButtons[size_t(index)]->setSelected(true);
}

int VelMacroSelect::RunMode() const {
    for (int mode = 0; mode < kRunModes; ++mode) {
        if (m_pRunModeButtons[size_t(mode)]->pressedFlag())
            return mode;
    }
    return 0;
}

int VelMacroSelect::LoopTimes() const {
    bool ok = false;
    const int value = m_pLoopEdit->text().toInt(&ok, 10);
    return ok ? value : 0;
}

void VelMacroSelect::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_Background);
    }
    QDialog::paintEvent(event);
}
