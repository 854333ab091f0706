#include "mouse/widgets/vel_message_box.h"

#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

namespace {

const char kYesStyle[] =
    "QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255);                "
    "border-radius: 3px;  border: 1px red;                border-style: outset;}";
const char kNoStyle[] =
    "QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255);                    "
    "border-radius: 3px;  border: 1px red;                    border-style: outset;}";

}  // namespace

VelMessageBox::VelMessageBox(VelMessageBoxKind kind, const QString& title, const QString& text1,
                             const QString& text2, QWidget* parent, bool waitForDevice,
                             Qt::WindowFlags flags)
    : QDialog(parent, flags), m_iKind(kind == kMessageBoxQuestion ? kind : kMessageBoxNotice) {
    const double s = ScaleFactor();
    const auto scaled = [s](int length) { return scaledLength(length, s); };
    const bool question = m_iKind == kMessageBoxQuestion;

    setFixedSize(scaled(478), scaled(309));
    m_Background = QPixmap(skinPicturePath(QStringLiteral("dlg.png")));
    setAttribute(Qt::WA_TranslucentBackground);
    // Shaped by the picture's transparent outside, as the main window is: without a compositor
    // a translucent window's outside shows black.
    if (!m_Background.isNull() && m_Background.hasAlpha())
        setMask(m_Background.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation).mask());

    m_pIconLabel = new QLabel(this);
    m_pIconLabel->setFixedSize(scaled(45), scaled(45));
    const QPixmap warning(skinPicturePath(QStringLiteral("warn.png")));
    if (!warning.isNull()) {
        m_pIconLabel->setPixmap(
            warning.scaled(scaled(45), scaled(45), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    QFont font(QStringLiteral("Consolas"));
    font.setWeight(QFont::Bold);
    if (scaled(14) >= 1)
        font.setPixelSize(scaled(14));
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);

    m_pInfoLabel1 = new VelLabel(text1, this);
    m_pInfoLabel1->setObjectName(QStringLiteral("msgBoxInfoLabel1"));
    m_pInfoLabel1->setFont(font);
    m_pInfoLabel1->setPalette(palette);
    m_pInfoLabel1->m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_pInfoLabel1->setGeometry(scaled(20), scaled(20), scaled(300), scaled(20));

    m_pInfoLabel2 = new VelLabel(text2, this);
    m_pInfoLabel2->setObjectName(QStringLiteral("msgBoxInfoLabel2"));
    m_pInfoLabel2->setWordWrap(true);
    m_pInfoLabel2->adjustSize();
    m_pInfoLabel2->setFont(font);
    m_pInfoLabel2->setPalette(palette);
    m_pInfoLabel2->m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    m_pYesButton = new QToolButton(this);
    m_pYesButton->setObjectName(QStringLiteral("msgBoxYesBtn"));
    m_pYesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pYesButton->setIconSize(QSize(scaled(30), scaled(30)));
    m_pYesButton->setFixedSize(scaled(100), scaled(30));
    m_pYesButton->setFont(font);
    m_pYesButton->setFocusPolicy(Qt::NoFocus);
    m_pYesButton->setStyleSheet(QString::fromLatin1(kYesStyle));
    m_pYesButton->setText(question ? tr("Yes") : tr("Ok"));
    connect(m_pYesButton, &QToolButton::released, this, &QDialog::accept);

    m_pNoButton = new QToolButton(this);
    m_pNoButton->setObjectName(QStringLiteral("msgBoxNoBtn"));
    if (question) {
        m_pNoButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_pNoButton->setIconSize(QSize(scaled(30), scaled(30)));
        m_pNoButton->setFixedSize(scaled(100), scaled(30));
        m_pNoButton->setText(tr("No"));
        m_pNoButton->setFont(font);
        m_pNoButton->setFocusPolicy(Qt::NoFocus);
        m_pNoButton->setStyleSheet(QString::fromLatin1(kNoStyle));
        connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);
    } else {
        m_pNoButton->setFixedSize(0, 0);
    }

    const int a = scaled(30);
    auto* firstRow = new QHBoxLayout;
    firstRow->addSpacing(a);
    firstRow->addWidget(m_pIconLabel);
    firstRow->addSpacing(a);
    firstRow->addWidget(m_pInfoLabel2);
    auto* secondRow = new QHBoxLayout;
    secondRow->addStretch();
    secondRow->addWidget(m_pYesButton);
    if (question) {
        secondRow->addStretch();
        secondRow->addWidget(m_pNoButton);
    }
    secondRow->addStretch();
    auto* column = new QVBoxLayout;
    column->addLayout(firstRow);
    column->addLayout(secondRow);
    column->addSpacing(a);
    setLayout(column);

    setWindowTitle(title);

    if (waitForDevice) {
        m_pPlugInTimer = new QTimer(this);
        m_pPlugInTimer->setInterval(100);
        connect(m_pPlugInTimer, &QTimer::timeout, this, &VelMessageBox::GetPlugInSignal);
        m_pPlugInTimer->start();
    }
}

void VelMessageBox::GetPlugInSignal() {
    const auto* source = dynamic_cast<const DeviceConnectionSource*>(parentWidget());
    if (source && source->isDeviceConnected())
        accept();
}

void VelMessageBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_Background);
    }
    QDialog::paintEvent(event);
}
