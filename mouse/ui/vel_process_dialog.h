#pragma once

// The small modal progress dialog inside which everything is saved and sent to the mouse: a red
// bar over the skin's process picture, 200 x 50 pixels at every scale. The work runs on the GUI
// thread inside the dialog's own event loop and ends by accepting the dialog, also when reports
// fail (the senders log them). Since it holds the GUI thread until it ends, it starts only once
// the dialog is on the screen, so that the bar shows meanwhile. GUI thread only.

#include <QDialog>
#include <QPixmap>

class QProgressBar;

class VelProcessDialog : public QDialog {
    Q_OBJECT
public:
    // Callers pass no parent and no flags; the flags become exactly frameless.
    explicit VelProcessDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Starts the work on a 100 ms timer (in place of the progress thread's signal).
    void ScheduleUpdate();

    // How long the work waits for the dialog to come on the screen before it starts anyway.
    static constexpr int kShowWaitMs = 5000;

    QProgressBar* progressBar() const { return m_pProgressBar; }

public slots:
    // Bar to 15, then the work from the event loop.
    void slotProcessDlg();
    // Saves `LiveSettings` (product Config.ini and the five profile files), sends everything to
    // the mouse, then accepts the dialog.
    void updateProgress();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs updateProgress now when the dialog is on the screen, else from the event loop after
    // its first painting (at the latest after kShowWaitMs): a dialog that the window system
    // has not shown yet would stay blank throughout the work.
    void startWhenShown();

    QPixmap m_Background;
    QProgressBar* m_pProgressBar = nullptr;
    bool m_waitingForScreen = false;
};
