#pragma once

// Answers the modal dialogs that a call runs: while the call runs, each dialog of the type that
// becomes the active modal widget is handed once to `answer`, which must close it. GUI thread.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

template <class Dialog>
int answerModals(const std::function<void()>& call, const std::function<void(Dialog&)>& answer) {
    int answered = 0;
    QPointer<Dialog> last;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last || !dialog->isVisible())
            return;
        last = dialog;
        ++answered;
        answer(*dialog);
    });
    timer.start();
    call();
    return answered;
}
