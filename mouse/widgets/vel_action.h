#pragma once

// The program's menu action, in the configured font. It has no QObject parent: its owner keeps
// the pointer, adds it to a menu and deletes it. GUI thread only.

#include <QAction>
#include <QString>

class VelAction : public QAction {
public:
    // The argument is not made the parent.
    explicit VelAction(QObject* parent);
    VelAction(const QString& text, QObject* parent);

    // Sets the configured family with the scaled configured pixel size; owners call it again
    // after a change of scale or language.
    void ApplyFont();
    void SetText(const QString& text);
    QString text() const { return QAction::text(); }
};
