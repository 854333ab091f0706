#pragma once
// Private to the window layer: the Qt widget behind every window. It turns the widget's
// own events (resize, move, close, focus, leave, show, activation) into messages and
// shows the window's back buffer. GUI thread.

#include "keyboard/platform/window/window_qt.h"

#include <QWidget>

class LayerWidget : public QWidget {
public:
    LayerWidget(WindowRecord* rec, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), rec_(rec) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoSystemBackground);
        if (!parent)
            setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // A widget that Qt destroys under a live window (its parent went first) ends the
    // window without its handlers.
    ~LayerWidget() override;
    // The window ends first: the widget no longer speaks for it.
    void Detach() { rec_ = nullptr; }
    WindowRecord* Record() const { return rec_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    WindowRecord* rec_;
};
