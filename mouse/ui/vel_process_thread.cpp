#include "mouse/ui/vel_process_thread.h"

void VelProcessThread::run() {
    emit DoProcessDlg();
}
