#pragma once

// The thread that starts the progress dialog's work: it emits one signal and ends. Its owner
// connects the signal to the dialog before starting it, so the signal reaches the dialog queued,
// once the dialog's modal loop runs.

#include <QThread>

class VelProcessThread : public QThread {
    Q_OBJECT
public:
    VelProcessThread() = default;

signals:
    void DoProcessDlg();

protected:
    // Emits DoProcessDlg once and returns.
    void run() override;
};
