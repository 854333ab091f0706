#include "mouse/ui/run_apply_all.h"

#include "mouse/ui/vel_process_dialog.h"
#include "mouse/ui/vel_process_thread.h"

void runApplyAll() {
    VelProcessDialog dialog;
    VelProcessThread thread;
    // Connected before the start: the queued signal can only be handled inside the modal loop,
    // so the work always runs and the dialog always closes.
    QObject::connect(&thread, &VelProcessThread::DoProcessDlg, &dialog,
                     &VelProcessDialog::slotProcessDlg);
    thread.start(QThread::InheritPriority);
    dialog.exec();
    // A thread destroyed before its run has returned ends the program.
    thread.wait();
}
