#pragma once

// The program's line edit: signals when it loses the keyboard focus. GUI thread only.

#include <QLineEdit>

class VelLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit VelLineEdit(QWidget* parent);

signals:
    // In place of QLineEdit's focus-out handling, which does not run: editingFinished is not
    // emitted on focus loss, and selection and cursor stay as they were.
    void velLostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
