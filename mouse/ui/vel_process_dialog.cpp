#include "mouse/ui/vel_process_dialog.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/device/send_everything.h"
#include "mouse/widgets/program_folder.h"

#include <QBitmap>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 50;

const char kBarStyle[] =
    "QProgressBar{border: 2px solid grey;background: #FFFFFF;text-align: center;"
    "color: rgb(0, 0, 0);}"
    "QProgressBar::chunk{background: #FF0000;width: 20px;}";

}  // namespace

VelProcessDialog::VelProcessDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setFixedSize(kWidth, kHeight);
    m_Background = QPixmap(skinPicturePath(QStringLiteral("process.png")));
    if (!m_Background.isNull())
        setMask(m_Background.mask());
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setGeometry(0, 0, kWidth, kHeight);
    m_pProgressBar->setOrientation(Qt::Horizontal);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setStyleSheet(QLatin1String(kBarStyle));
}

void VelProcessDialog::slotProcessDlg() {
    m_pProgressBar->setValue(15);
    QTimer::singleShot(0, this, &VelProcessDialog::startWhenShown);
}

void VelProcessDialog::ScheduleUpdate() {
    QTimer::singleShot(100, this, &VelProcessDialog::startWhenShown);
}

void VelProcessDialog::startWhenShown() {
    const QWindow* window = windowHandle();
    if (window && window->isExposed()) {
        updateProgress();
        return;
    }
    if (m_waitingForScreen)
        return;
    m_waitingForScreen = true;
    QTimer::singleShot(kShowWaitMs, this, [this] {
        if (!m_waitingForScreen)
            return;
        m_waitingForScreen = false;
        updateProgress();
    });
}

void VelProcessDialog::updateProgress() {
    m_pProgressBar->setValue(30);
    saveAllSettings(LiveSettings);
    m_pProgressBar->setValue(50);
    ApplyProfilesToDevice(LiveSettings);
    m_pProgressBar->setValue(80);
    protocolPause(10);
    m_pProgressBar->setValue(100);
    protocolPause(10);
    accept();
}

void VelProcessDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_Background);
    painter.end();
    QDialog::paintEvent(event);
    if (m_waitingForScreen) {
        // After this painting has reached the screen.
        m_waitingForScreen = false;
        QTimer::singleShot(0, this, &VelProcessDialog::updateProgress);
    }
}
