#pragma once

// The small modal progress dialog inside which everything is saved and sent to the mouse: a red
// bar over the skin's process picture, 200 x 50 pixels at every scale. The work runs on the GUI
// thread inside the dialog's own event loop and ends by accepting the dialog, also when reports
// fail (the senders log them). GUI thread only.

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
    QPixmap m_Background;
    QProgressBar* m_pProgressBar = nullptr;
};
